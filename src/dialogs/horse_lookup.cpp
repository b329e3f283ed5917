#include "dialogs/horse_lookup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSignalBlocker>
#include <memory>
#include <vector>

#include "database/candidate_sink.h"
#include "database/name_normalize.h"
#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "resources/dialog_template.h"
#include "shell/sjis.h"

namespace {

constexpr int kKanaColumns = 18;
constexpr int kKanaRows = 4;

// Key i shows kLabels[i] and enters kInputs[i].
const char kLabels[] =
    "アテユＩイトヨＪウナラＫエニリＬオヌルＭカネレＮ"
    "キノロＯクハワＰケヒンＱコフ漢ＲサヘＡＳシホＢＴ"
    "スマＣＵセミＤＶソムＥＷタメＦＸチモＧＹツヤＨＺ";
const char kInputs[] =
    "ｱﾃﾕiｲﾄﾖjｳﾅﾗkｴﾆﾘlｵﾇﾙmｶﾈﾚn"
    "ｷﾉﾛoｸﾊﾜpｹﾋﾝqｺﾌ*rｻﾍasｼﾎbt"
    "ｽﾏcuｾﾐdvｿﾑewﾀﾒfxﾁﾓgyﾂﾔhz";

// Keeps the messages of a lookup started by typing, to be shown or not
// afterwards.
class CHeldMessages : public zelkova::INotifier {
 public:
  struct Message {
    std::string text, caption;
    unsigned type;
  };
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    m_messages.push_back(Message{text, caption, type});
    return zelkova::IDOK;
  }
  void Beep() override {}
  std::vector<Message> m_messages;
};

bool StartsWithCapital(const std::string& text) {
  return !text.empty() && text[0] >= 'A' && text[0] <= 'Z';
}

}  // namespace

CHorseLookup::CHorseLookup(zelkova::CPedigreeDoc& doc, QLineEdit* name, QListView* list,
                           QLabel* detail, QObject* parent)
    : QObject(parent), m_doc(doc), m_name(name), m_list(list), m_detail(detail) {
  m_list->setModel(&m_model);
  m_model.SetDescriber([this](uint32_t pos) { return Describe(pos); });
  m_list->installEventFilter(this);
  if (m_detail) {
    m_detail->setWordWrap(false);
    m_detail->clear();
  }
  m_typing.setSingleShot(true);
  m_typing.setInterval(kTypingPause);
  connect(&m_typing, &QTimer::timeout, this, &CHorseLookup::OnTypingPaused);
  connect(m_name, &QLineEdit::textChanged, &m_typing, qOverload<>(&QTimer::start));
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CHorseLookup::OnSelectionChanged);
  connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { ShowDetail(-1); });
  connect(m_list, &QListView::doubleClicked, this, &CHorseLookup::Chosen);
}

uint32_t CHorseLookup::Fill(int category, const std::string& text) {
  Clear();
  m_bTypedFailureShown = false;
  zelkova::CCandidateVector lines;
  const uint32_t pos = m_doc.FindHorse(static_cast<zelkova::HorseCategory>(category), text, lines);
  m_nListedCategory = category;
  m_model.SetLines(std::move(lines.m_lines));
  return pos;
}

void CHorseLookup::Clear() {
  m_typing.stop();
  m_model.Clear();
  m_nListedCategory = -1;
}

std::string CHorseLookup::TypedName() const {
  return zelkova::NormalizeTypedName(ToSjis(m_name->text()));
}

void CHorseLookup::OnTypingPaused() {
  const std::string text = TypedName();
  const int category = m_categorySource ? m_categorySource() : 0;
  if (text.empty() || StartsWithCapital(text) || category < 0) {
    m_model.Clear();
    m_nListedCategory = -1;
    return;
  }
  CHeldMessages held;
  zelkova::CCandidateVector lines;
  {
    const zelkova::CNotifierOverride quiet(m_doc, held);
    m_doc.FindHorse(static_cast<zelkova::HorseCategory>(category), text, lines);
  }
  m_nListedCategory = category;
  m_model.SetLines(std::move(lines.m_lines));
  emit TypedFill(category);
  if (held.m_messages.empty()) {
    m_bTypedFailureShown = false;  // the files opened: a later failure is news
    return;
  }
  if (m_bTypedFailureShown) return;
  m_bTypedFailureShown = true;
  const CHeldMessages::Message& m = held.m_messages.front();
  m_doc.Notifier().MessageBox(m.text, m.caption, m.type);
}

int CHorseLookup::SelectedRow() const {
  const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void CHorseLookup::SelectQuietly(int row) {
  m_bQuiet = true;
  if (row >= 0 && row < m_model.Count()) {
    m_list->setCurrentIndex(m_model.index(row));
  } else {
    m_list->clearSelection();
  }
  m_bQuiet = false;
  ShowDetail(SelectedRow());
}

void CHorseLookup::OnSelectionChanged() {
  const int row = SelectedRow();
  ShowDetail(row);
  if (!m_bQuiet) emit SelectionChanged(row);
}

void CHorseLookup::ShowDetail(int row) {
  if (!m_detail) return;
  // Long names are cut to the line's width; its tooltip holds the whole text.
  const QString text = row >= 0 ? Describe(m_model.Position(row)) : QString();
  m_detail->setText(m_detail->fontMetrics().elidedText(text, Qt::ElideRight, m_detail->width()));
  m_detail->setToolTip(text);
}

QString CHorseLookup::Describe(uint32_t pos) {
  zelkova::HorseFacts facts;
  if (m_nListedCategory < 0 || !m_doc.ReadHorseFacts(m_nListedCategory, pos, facts)) return {};
  QString text;
  if (facts.m_nYear != 0) text = QString::fromUtf8("%1年  ").arg(facts.m_nYear);
  return text + QString::fromUtf8("父 ") + FromSjis(facts.m_strSire, SjisText::kFromFiles) +
         QString::fromUtf8("  母 ") + FromSjis(facts.m_strDam, SjisText::kFromFiles);
}

bool CHorseLookup::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_list || event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  const QModelIndex current = m_list->currentIndex();
  if (!current.isValid()) return false;  // nothing focused: the dialog's default button
  m_list->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
  emit Chosen();
  return true;
}

void CHorseLookup::SetUpKeyboard(QListWidget* keyboard) {
  const QSignalBlocker block(keyboard);
  // Four rows of keys fill the keyboard's inside exactly.
  const int inside = keyboard->height() - 2 * keyboard->frameWidth();
  res::SetListColumnWidth(keyboard, keyboard->width() / kKanaColumns, inside / kKanaRows);
  const QString labels = QString::fromUtf8(kLabels);
  for (const QChar ch : labels) keyboard->addItem(QString(ch));
}

void CHorseLookup::ConnectKeyChoice(QListWidget* keyboard, QObject* context,
                                    std::function<void()> choose) {
  // Set while the current press already chose its key by selecting it.
  auto chosenByPress = std::make_shared<bool>(false);
  QObject::connect(keyboard, &QListWidget::itemSelectionChanged, context, [=] {
    *chosenByPress = QApplication::mouseButtons() != Qt::NoButton;
    choose();
  });
  QObject::connect(keyboard, &QListWidget::pressed, context, [=] {
    if (!*chosenByPress) choose();
    *chosenByPress = false;
  });
}

QString CHorseLookup::KeyInput(int key) {
  const QString inputs = QString::fromUtf8(kInputs);
  return key >= 0 && key < inputs.size() ? inputs.mid(key, 1) : QString();
}
