#include "dialogs/horse_name_dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/place_dialog.h"
#include "app/sjis.h"
#include "database/candidate_sink.h"
#include "database/horse_category.h"
#include "database/name_format.h"
#include "database/name_normalize.h"
#include "platform/codec.h"
#include "database/pedigree_doc.h"
#include "dialogs/dialog_exchange.h"
#include "platform/notifier.h"
#include "resources/dialog_101.h"
#include "settings/keys.h"
#include "settings/profile.h"

namespace {

namespace ids = res::dlg101;

constexpr int kMaxNameBytes = 25;
constexpr int kKanaColumns = 18;
constexpr int kKanaRows = 4;
constexpr int kCandidateColumns = 2;
constexpr int kPositionRole = Qt::UserRole;

// Key i shows kLabels[i] and enters kInputs[i].
const char kLabels[] =
    "アテユＩイトヨＪウナラＫエニリＬオヌルＭカネレＮ"
    "キノロＯクハワＰケヒンＱコフ漢ＲサヘＡＳシホＢＴ"
    "スマＣＵセミＤＶソムＥＷタメＦＸチモＧＹツヤＨＺ";
const char kInputs[] =
    "ｱﾃﾕiｲﾄﾖjｳﾅﾗkｴﾆﾘlｵﾇﾙmｶﾈﾚn"
    "ｷﾉﾛoｸﾊﾜpｹﾋﾝqｺﾌ*rｻﾍasｼﾎbt"
    "ｽﾏcuｾﾐdvｿﾑewﾀﾒfxﾁﾓgyﾂﾔhz";

CHorseNameDlg::TextOutHook& Hook() {
  static CHorseNameDlg::TextOutHook hook;
  return hook;
}

// A candidate line; lines sort by their Shift-JIS bytes, compared unsigned.
class CandidateItem : public QListWidgetItem {
 public:
  explicit CandidateItem(const std::string& sjis)
      : QListWidgetItem(FromSjis(sjis)), m_sjis(sjis) {}
  bool operator<(const QListWidgetItem& other) const override {
    if (auto* o = dynamic_cast<const CandidateItem*>(&other)) {
      return std::lexicographical_compare(
          m_sjis.begin(), m_sjis.end(), o->m_sjis.begin(), o->m_sjis.end(),
          [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
    }
    return QListWidgetItem::operator<(other);
  }
  const std::string& Sjis() const { return m_sjis; }

 private:
  std::string m_sjis;
};

// The lookup's candidate lines go into the sorted list widget.
class ListSink : public zelkova::ICandidateSink {
 public:
  explicit ListSink(QListWidget* list) : m_list(list) {}
  int AddString(const std::string& line) override {
    auto* item = new CandidateItem(line);
    m_list->addItem(item);
    return m_list->row(item);
  }
  void SetItemData(int index, uint32_t value) override {
    if (QListWidgetItem* item = m_list->item(index)) item->setData(kPositionRole, value);
  }

 private:
  QListWidget* m_list;
};

}  // namespace

void CHorseNameDlg::SetTextOutHook(TextOutHook hook) { Hook() = std::move(hook); }

std::string CHorseNameDlg::NormalizeTyped(const std::string& sjis) {
  // ASCII passes as typed; every run of other characters is normalised.
  std::string out;
  std::string run;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (b < 0x80) {
      out += zelkova::NormalizeName(run);
      run.clear();
      out += sjis[i];
      continue;
    }
    run += sjis[i];
    if (zelkova::IsSjisLeadByte(b) && i + 1 < sjis.size()) run += sjis[++i];
  }
  return out + zelkova::NormalizeName(run);
}

CHorseNameDlg::CHorseNameDlg(zelkova::CPedigreeDoc& doc, QWidget* parent)
    : QDialog(parent), m_pDoc(&doc) {
  namespace keys = zelkova::keys;
  m_nCategory = doc.Profile().GetProfileInt(keys::kWindowInfo, keys::kCode, keys::kCodeDefault);
  if (m_nCategory < zelkova::kStallion || m_nCategory > zelkova::kInTraining) {
    m_nCategory = zelkova::kStallion;  // an odd setting opens on the first category
  }
  m_controls = res::BuildDialog(*this, res::Dialog101());

  auto* name = m_controls.Get<QLineEdit>(ids::kNameBox);
  auto* candidates = m_controls.Get<QListWidget>(ids::kCandidates);
  auto* keyboard = m_controls.Get<QListWidget>(ids::kKanaKeyboard);
  connect(m_controls.Get<QPushButton>(zelkova::IDOK), &QPushButton::clicked, this, &CHorseNameDlg::accept);
  connect(m_controls.Get<QPushButton>(zelkova::IDCANCEL), &QPushButton::clicked, this,
          &CHorseNameDlg::reject);
  connect(name, &QLineEdit::textChanged, this, [this] { m_nCandidate = -1; });
  connect(candidates, &QListWidget::itemSelectionChanged, this,
          &CHorseNameDlg::OnCandidateSelected);
  connect(candidates, &QListWidget::itemDoubleClicked, this, &CHorseNameDlg::accept);
  connect(keyboard, &QListWidget::itemSelectionChanged, this, [this] {
    m_bKeyChosenByPress = QApplication::mouseButtons() != Qt::NoButton;
    OnKanaKey();
  });
  // A press on the key that is already selected chooses it again, so the
  // key still replaces whatever was typed since.
  connect(keyboard, &QListWidget::pressed, this, [this] {
    if (!m_bKeyChosenByPress) OnKanaKey();
    m_bKeyChosenByPress = false;
  });
  connect(m_controls.RadioGroup(ids::kStallion), &QButtonGroup::idClicked, this,
          &CHorseNameDlg::OnCategoryClicked);

  DoDataExchange(false);
  PlaceDialog(this);
  {
    const QSignalBlocker block(keyboard);
    // Four rows of keys fill the keyboard's inside exactly.
    const int inside = keyboard->height() - 2 * keyboard->frameWidth();
    res::SetListColumnWidth(keyboard, keyboard->width() / kKanaColumns, inside / kKanaRows);
    const QString labels = QString::fromUtf8(kLabels);
    for (const QChar ch : labels) keyboard->addItem(QString(ch));
  }
  res::SetListColumnWidth(candidates, candidates->width() / kCandidateColumns);
  name->setFocus();
}

int CHorseNameDlg::SelectedRow(QListWidget* list) const {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->row(selected.first());
}

bool CHorseNameDlg::DoDataExchange(bool save) {
  auto* name = m_controls.Get<QLineEdit>(ids::kNameBox);
  auto* group = m_controls.RadioGroup(ids::kStallion);
  auto* textOut = m_controls.Get<QCheckBox>(ids::kTextOut);
  auto* candidates = m_controls.Get<QListWidget>(ids::kCandidates);
  auto* keyboard = m_controls.Get<QListWidget>(ids::kKanaKeyboard);
  if (save) {
    m_strName = NormalizeTyped(ToSjis(name->text()));
    if (!dlgx::CheckMaxChars(m_pDoc->Notifier(), name, m_strName, kMaxNameBytes)) return false;
    m_nCategory = group->checkedId();
    m_bTextOut = textOut->isChecked();
    const int row = SelectedRow(candidates);
    auto* line = row >= 0 ? static_cast<CandidateItem*>(candidates->item(row)) : nullptr;
    m_strCandidate = line ? line->Sjis() : std::string();
    m_nKanaKey = static_cast<int16_t>(SelectedRow(keyboard));
    return true;
  }
  name->setText(FromSjis(m_strName));
  if (QAbstractButton* button = group->button(m_nCategory)) button->setChecked(true);
  textOut->setChecked(m_bTextOut);
  {
    // Like the old list box messages, setting a selection here sends no
    // selection notification. No text selects nothing.
    const QSignalBlocker block(candidates);
    const QString prefix = FromSjis(m_strCandidate);
    for (int i = 0; !prefix.isEmpty() && i < candidates->count(); ++i) {
      if (candidates->item(i)->text().startsWith(prefix, Qt::CaseInsensitive)) {
        candidates->setCurrentRow(i);
        break;
      }
    }
  }
  {
    const QSignalBlocker block(keyboard);
    if (m_nKanaKey >= 0 && m_nKanaKey < keyboard->count()) {
      keyboard->setCurrentRow(m_nKanaKey);
    } else {
      keyboard->clearSelection();
    }
  }
  return true;
}

void CHorseNameDlg::OnCandidateSelected() {
  m_nCandidate = SelectedRow(m_controls.Get<QListWidget>(ids::kCandidates));
}

void CHorseNameDlg::OnCategoryClicked(int category) {
  if (m_nCategory == category) return;
  auto* candidates = m_controls.Get<QListWidget>(ids::kCandidates);
  {
    const QSignalBlocker block(candidates);
    candidates->clear();
  }
  m_nCandidate = -1;
}

void CHorseNameDlg::OnKanaKey() {
  DoDataExchange(true);
  // The selection itself is read again: a failed exchange left m_nKanaKey.
  const int key = SelectedRow(m_controls.Get<QListWidget>(ids::kKanaKeyboard));
  if (key < 0) return;
  const QString inputs = QString::fromUtf8(kInputs);
  m_nKanaKey = static_cast<int16_t>(key);
  m_strName = ToSjis(inputs.mid(key, 1));
  DoDataExchange(false);
  m_nCandidate = -1;
  accept();
}

void CHorseNameDlg::accept() {
  zelkova::INotifier& notifier = m_pDoc->Notifier();
  DoDataExchange(true);
  if (m_strName.empty()) {
    notifier.Beep();
    return;
  }
  if (m_strName[0] >= 'A' && m_strName[0] <= 'Z') {
    notifier.Beep();
    dlgx::FrameworkMessage(notifier, QString::fromUtf8("小文字で入力して下さい"));
    return;
  }
  auto* candidates = m_controls.Get<QListWidget>(ids::kCandidates);
  uint32_t pos = 0;
  const bool lookedUp = m_nCandidate == -1;
  if (lookedUp) {
    const QSignalBlocker block(candidates);
    candidates->clear();
    ListSink sink(candidates);
    pos = m_pDoc->FindHorse(m_nCategory, m_strName, sink);
  } else if (QListWidgetItem* line = candidates->item(m_nCandidate)) {
    pos = line->data(kPositionRole).toUInt();
  }
  m_nRecordPos = pos;
  if (pos == 0) return;
  if (m_bTextOut) {
    if (Hook()) {
      // The name of the horse written: the line taken, or for a horse found
      // by its full name, that name as its line would show it (the line
      // selected before the lookup may belong to another horse).
      const std::string shown = lookedUp ? " " + zelkova::FormatHorseName(m_strName)
                                         : static_cast<CandidateItem*>(candidates->item(m_nCandidate))->Sjis();
      Hook()(this, *m_pDoc, shown, m_nCategory, pos);
    } else {
      notifier.Beep();
    }
    return;
  }
  m_nChosenCategory = m_nCategory;
  // The closing exchange; a refused one keeps the dialog open.
  if (!DoDataExchange(true)) return;
  QDialog::accept();
  m_pDoc->Profile().WriteProfileInt(zelkova::keys::kWindowInfo, zelkova::keys::kCode,
                                    m_nCategory);
}
