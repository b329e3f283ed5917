#include "dialogs/horse_lookup.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "database/candidate_sink.h"
#include "database/lookup.h"
#include "database/name_normalize.h"
#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "resources/dialog_template.h"
#include "resources/strings.h"
#include "shell/freed_memory_soon.h"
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

// Passes the lines of OK's lookup on to the list being made and notes
// whether one of them is of a name that begins with the text: among the
// other names the lookup also lists names that do not.
class CBeginningSeen : public zelkova::ICandidateSink {
 public:
  CBeginningSeen(zelkova::ICandidateSink& next, const std::string& text) : m_next(next), m_text(text) {}
  int AddString(const std::string& line) override {
    m_bSeen = m_bSeen || zelkova::LineBeginsWith(m_text, line);
    return m_next.AddString(line);
  }
  void SetItemData(int index, uint32_t value) override { m_next.SetItemData(index, value); }
  bool Seen() const { return m_bSeen; }

 private:
  zelkova::ICandidateSink& m_next;
  const std::string& m_text;
  bool m_bSeen = false;
};

bool StartsWithCapital(const std::string& text) {
  return !text.empty() && text[0] >= 'A' && text[0] <= 'Z';
}

// The width inside a list's frame.
int InsideWidth(const QListView* list) { return list->width() - 2 * list->frameWidth(); }

// `text` as it fits in one line of `label`, measured as the label draws
// it: whole when it fits; else with its fields one blank apart instead of
// two, so that the dam's name shows whole where it can; else that cut at
// its end.
QString FitToLabel(const QString& text, const QLabel* label) {
  const QFontMetricsF metrics(label->font(), label);
  const qreal room = label->contentsRect().width();
  if (metrics.horizontalAdvance(text) <= room) return text;
  QString closer = text;
  closer.replace(QStringLiteral("  "), QStringLiteral(" "));
  if (metrics.horizontalAdvance(closer) <= room) return closer;
  return metrics.elidedText(closer, Qt::ElideRight, room);
}

}  // namespace

// What the lookups under way share with the search that started them:
// the search itself until it goes.
struct CHorseLookup::CShared {
  std::mutex mutex;
  CHorseLookup* owner = nullptr;  // null once the search is gone
};

// A finished lookup started by typing, its lines made ready to show.
struct CHorseLookup::CTypedResult {
  zelkova::LookupResult result;
  CCandidateModel::CLines lines;
};

CHorseLookup::CHorseLookup(zelkova::CPedigreeDoc& doc, QLineEdit* name, QListView* list,
                           QLabel* detail, QObject* parent)
    : QObject(parent),
      m_doc(doc),
      m_name(name),
      m_list(list),
      m_detail(detail),
      m_typedLookup([](const zelkova::TypedLookup& lookup, zelkova::ICandidateSink& sink,
                       std::stop_token stop) { return zelkova::LookUpTypedName(lookup, sink, stop); }),
      m_shared(std::make_shared<CShared>()) {
  m_shared->owner = this;
  m_list->setModel(&m_model);
  m_model.SetDescriber([this](uint32_t pos) { return Describe(pos); });
  m_list->installEventFilter(this);
  if (m_list->isWrapping()) res::SetListColumnWidth(m_list, InsideWidth(m_list) / kCandidateColumns);
  if (m_detail) {
    m_detail->setWordWrap(false);
    m_detail->clear();
    m_detail->installEventFilter(this);
  }
  m_typing.setSingleShot(true);
  m_typing.setInterval(kTypingPause);
  connect(&m_typing, &QTimer::timeout, this, &CHorseLookup::OnTypingPaused);
  connect(m_name, &QLineEdit::textChanged, this, &CHorseLookup::OnTextChanged);
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CHorseLookup::OnSelectionChanged);
  connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { ShowDetail(-1); });
  connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!m_model.IsHeading(index.row())) emit Chosen();
  });
}

CHorseLookup::~CHorseLookup() {
  m_stop.request_stop();
  {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->owner = nullptr;
  }
  ReleaseFreedMemorySoon();
}

uint32_t CHorseLookup::Fill(int category, const std::string& text) {
  Clear();
  m_bTypedFailureShown = false;
  CCandidateModel::CLines lines;
  CBeginningSeen seen(lines, text);
  bool opened = true;
  const uint32_t pos =
      m_doc.FindHorse(static_cast<zelkova::HorseCategory>(category), text, seen, &opened);
  m_nListedCategory = category;
  m_strListedText = text;
  lines.SortByBytes();
  // No name begins with the text: the similar names follow, as for typed
  // text, after the lines shown (among the other names the lookup lists
  // names that begin otherwise).
  const bool similar = pos == 0 && !seen.Seen() && opened && !StartsWithCapital(text);
  CCandidateModel::CLines shown;
  if (similar) shown = lines;
  lines.Finish(Widths());
  ShowLines(std::move(lines));
  if (similar) StartTyped(category, text, std::move(shown));
  return pos;
}

uint32_t CHorseLookup::FindExact(int category, const std::string& text) {
  // A list still to come, or of another text or category, is made anew.
  if (TypedPending() || m_nListedCategory != category || m_model.Count() == 0 ||
      m_strListedText != text) {
    CancelTyped();
    return Fill(category, text);
  }
  CCandidateModel::CLines scratch;
  const uint32_t pos = m_doc.FindHorse(static_cast<zelkova::HorseCategory>(category), text, scratch);
  for (int row = 0; pos != 0 && row < m_model.Count(); ++row) {
    if (!m_model.IsHeading(row) && m_model.Position(row) == pos) {
      SelectQuietly(row);
      break;
    }
  }
  return pos;
}

void CHorseLookup::Clear() {
  CancelTyped();
  m_strFeedback.clear();
  m_model.Clear();
  m_nListedCategory = -1;
  m_strListedText.clear();
  ShowDetail(SelectedRow());
}

void CHorseLookup::CancelTyped() {
  m_typing.stop();
  ForgetTyped();
}

void CHorseLookup::ForgetTyped() {
  m_stop.request_stop();
  m_stop = std::stop_source();
  ++m_nGeneration;
  m_bTypedRunning = false;
}

void CHorseLookup::LookUpTyped() {
  CancelTyped();
  OnTypingPaused();
}

std::string CHorseLookup::TypedName() const {
  return zelkova::NormalizeTypedName(ToSjis(m_name->text()));
}

void CHorseLookup::OnTextChanged() {
  // What the lookup under way finds is of no use for the new text. The
  // list stays until the pause; the line under it follows the text now.
  ForgetTyped();
  m_strFeedback.clear();
  ShowDetail(SelectedRow());
  m_typing.start();
}

void CHorseLookup::OnTypingPaused() {
  const std::string text = TypedName();
  const int category = m_categorySource ? m_categorySource() : 0;
  if (text.empty() || StartsWithCapital(text) || category < 0) {
    m_model.Clear();
    m_nListedCategory = -1;
    m_strListedText.clear();
    return;
  }
  StartTyped(category, text);
}

void CHorseLookup::StartTyped(int category, const std::string& text, CCandidateModel::CLines shown) {
  ForgetTyped();
  m_bTypedRunning = true;
  m_strTypedText = text;
  const uint64_t generation = m_nGeneration;
  const zelkova::TypedLookup request{m_doc.Directories().m_strDataDir,
                                     static_cast<zelkova::HorseCategory>(category), text,
                                     m_doc.Files()};
  QThreadPool::globalInstance()->start(
      [shared = m_shared, lookup = m_typedLookup, request, stop = m_stop.get_token(), generation,
       category, heading = res::LoadString(res::kIdsSimilarNames), widths = Widths(),
       shown = std::move(shown)]() mutable {
        auto done = std::make_shared<CTypedResult>();
        CCandidateModel::CLines& lines = done->lines;
        lines = std::move(shown);
        const int before = lines.Count();
        done->result = lookup(request, lines, stop);
        if (stop.stop_requested()) return;
        // The similar names follow the beginnings under their heading.
        if (done->result.m_nSimilar > 0)
          lines.SetHeading(before + int(done->result.m_nBeginning), heading);
        lines.Finish(widths);
        // Posted while the search is known to live; should it go before the
        // post is delivered, the post goes with it.
        const std::lock_guard lock(shared->mutex);
        CHorseLookup* owner = shared->owner;
        if (!owner) return;
        QMetaObject::invokeMethod(
            owner, [owner, generation, category, done] { owner->OnTypedDone(generation, category, done); },
            Qt::QueuedConnection);
      });
}

void CHorseLookup::OnTypedDone(uint64_t generation, int category,
                               const std::shared_ptr<CTypedResult>& done) {
  if (generation != m_nGeneration) return;  // newer text, a fill or a clear came since
  m_bTypedRunning = false;
  const zelkova::LookupResult result = done->result;
  if (result.m_status == zelkova::LookupStatus::kCancelled) return;
  const bool failed = result.m_status == zelkova::LookupStatus::kBadDirectory;
  m_strFeedback = !failed && result.m_nBeginning == 0 && result.m_nSimilar == 0
                      ? res::LoadString(res::kIdsNoSuchHorse)
                      : QString();
  m_nListedCategory = category;
  m_strListedText = m_strTypedText;
  ShowLines(std::move(done->lines));
  emit TypedFill(category);
  if (!failed) {
    m_bTypedFailureShown = false;  // the files opened: a later failure is news
    return;
  }
  if (m_bTypedFailureShown) return;
  m_bTypedFailureShown = true;
  m_doc.ReportBadDirectory();
}

void CHorseLookup::ShowLines(CCandidateModel::CLines lines) {
  m_model.Show(std::move(lines));
  FitColumns();
}

void CHorseLookup::FitColumns() {
  if (!m_list->isWrapping() || InsideWidth(m_list) <= 0) return;
  // As wide as the widest line, so that no name is cut while the list has
  // room for it: at least the two columns that fill the list, at most one.
  const QFontMetricsF metrics(m_list->font(), m_list);
  qreal widest = m_model.WidestWidth();
  for (int row : {m_model.WidestRow(), m_model.HeadingRow()}) {
    if (row >= 0) widest = std::max(widest, metrics.horizontalAdvance(m_model.Text(row)));
  }
  // The margins a line's text keeps on either side within its cell.
  const int margin = m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
  const int inside = InsideWidth(m_list);
  // Two whole columns where the names fit in half the list, else columns
  // as wide as the list: never a column cut at the list's edge. A name
  // wider still ends in "…".
  const int half = inside / kCandidateColumns;
  const int width = int(std::ceil(widest)) + 2 * margin <= half ? half : std::max(1, inside);
  if (width != m_list->gridSize().width()) res::SetListColumnWidth(m_list, width);
}

const CCandidateModel::CharWidths& CHorseLookup::Widths() {
  if (!m_widths) {
    m_widths = std::make_unique<CCandidateModel::CharWidths>(CCandidateModel::MeasureChars(m_list->font()));
  }
  return *m_widths;
}

int CHorseLookup::SelectedRow() const {
  const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void CHorseLookup::SelectQuietly(int row) {
  m_bQuiet = true;
  if (row >= 0 && row < m_model.Count() && !m_model.IsHeading(row)) {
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

void CHorseLookup::ShowFeedback(const QString& text) {
  m_strFeedback = text;
  ShowDetail(SelectedRow());
}

void CHorseLookup::ShowDetail(int row) {
  if (!m_detail) return;
  QString text;
  if (row >= 0) {
    text = Describe(m_model.Position(row));
  } else if (StartsWithCapital(TypedName())) {
    text = res::LoadString(res::kIdsLowerCaseFirst);
  } else {
    text = m_strFeedback;
  }
  m_detail->setText(FitToLabel(text, m_detail));
  m_detail->setToolTip(row >= 0 ? text : QString());
}

QString CHorseLookup::Describe(uint32_t pos) {
  zelkova::HorseFacts facts;
  if (m_nListedCategory < 0 || pos == 0 || !m_doc.ReadHorseFacts(m_nListedCategory, pos, facts)) {
    return {};
  }
  QString text;
  if (facts.m_nYear != 0) text = QString::fromUtf8("%1年  ").arg(facts.m_nYear);
  return text + QString::fromUtf8("父 ") + FromSjis(facts.m_strSire, SjisText::kFromFiles) +
         QString::fromUtf8("  母 ") + FromSjis(facts.m_strDam, SjisText::kFromFiles);
}

bool CHorseLookup::eventFilter(QObject* watched, QEvent* event) {
  // A list or a line of another size fits its texts again.
  if (event->type() == QEvent::Resize) {
    if (watched == m_list) FitColumns();
    if (watched == m_detail) ShowDetail(SelectedRow());
    return false;
  }
  if (watched != m_list || event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  const QModelIndex current = m_list->currentIndex();
  // Nothing focused: the dialog's default button.
  if (!current.isValid() || m_model.IsHeading(current.row())) return false;
  m_list->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
  emit Chosen();
  return true;
}

namespace {

// Four rows of keys fill the keyboard's inside exactly, at any width.
void FitKeys(QListWidget* keyboard) {
  const int inside = keyboard->height() - 2 * keyboard->frameWidth();
  res::SetListColumnWidth(keyboard, keyboard->width() / kKanaColumns, inside / kKanaRows);
}

class CKeyboardFit : public QObject {
 public:
  explicit CKeyboardFit(QListWidget* keyboard) : QObject(keyboard), m_keyboard(keyboard) {
    keyboard->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_keyboard && event->type() == QEvent::Resize) FitKeys(m_keyboard);
    return false;
  }

 private:
  QListWidget* m_keyboard;
};

}  // namespace

void CHorseLookup::SetUpKeyboard(QListWidget* keyboard) {
  const QSignalBlocker block(keyboard);
  FitKeys(keyboard);
  new CKeyboardFit(keyboard);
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

void CHorseLookup::ClearKeyWhenRetyped(QListWidget* keyboard, QLineEdit* name,
                                       std::function<bool()> filled) {
  QObject::connect(name, &QLineEdit::textChanged, keyboard, [=](const QString& text) {
    const QList<QListWidgetItem*> selected = keyboard->selectedItems();
    if (selected.isEmpty() || !filled()) return;
    if (text == KeyInput(keyboard->row(selected.first()))) return;
    const QSignalBlocker block(keyboard);
    keyboard->clearSelection();
  });
}

QString CHorseLookup::KeyInput(int key) {
  const QString inputs = QString::fromUtf8(kInputs);
  return key >= 0 && key < inputs.size() ? inputs.mid(key, 1) : QString();
}
