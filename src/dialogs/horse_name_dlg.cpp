/*
 * Turns a typed name, a kana key or a picked candidate into one horse's record position and
 * category. The public members mirror the controls through DoDataExchange, and accept reads them
 * afresh before it decides anything. m_nCandidate steers it: a line number takes that line's
 * record, while -1 makes accept look the name up itself. New text, a refilled list or another
 * category therefore sets it back to -1, since a line number means nothing outside the list it was
 * selected in.
 */
#include "dialogs/horse_name_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "database/horse_category.h"
#include "database/name_format.h"
#include "database/name_normalize.h"
#include "database/pedigree_doc.h"
#include "dialogs/candidate_model.h"
#include "dialogs/dialog_exchange.h"
#include "dialogs/horse_lookup.h"
#include "platform/codec.h"
#include "platform/notifier.h"
#include "resources/name_dialog_template.h"
#include "resources/strings.h"
#include "settings/keys.h"
#include "settings/profile.h"
#include "shell/place_dialog.h"
#include "shell/sjis.h"

namespace {

namespace ids = res::dlg101;

constexpr int kMaxNameBytes = 25;

// One hook for all dialogs of this class. As a local static it is built on first use, so
// installing it does not depend on the order in which files are initialised.
CHorseNameDlg::TextOutHook& Hook() {
  static CHorseNameDlg::TextOutHook hook;
  return hook;
}

// Goes by the selection, not the current row: clearSelection leaves a QListWidget's current row in
// place, which would still look like a chosen key.
int SelectedRow(QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->row(selected.first());
}

}  // namespace

void CHorseNameDlg::SetTextOutHook(TextOutHook hook) { Hook() = std::move(hook); }

std::string CHorseNameDlg::NormalizeTyped(const std::string& sjis) {
  return zelkova::NormalizeTypedName(sjis);
}

CHorseNameDlg::CHorseNameDlg(zelkova::CPedigreeDoc& doc, QWidget* parent)
    : QDialog(parent), m_pDoc(&doc) {
  namespace keys = zelkova::keys;
  const int code = doc.Profile().GetProfileInt(keys::kWindowInfo, keys::kCode, keys::kCodeDefault);
  // An odd setting opens on the first category.
  m_nCategory = code >= zelkova::kStallion && code <= zelkova::kInTraining
                    ? static_cast<zelkova::HorseCategory>(code)
                    : zelkova::kStallion;
  m_controls = res::BuildDialog(*this, res::NameDialogTemplate());

  auto* name = m_controls.Get<QLineEdit>(ids::kNameBox);
  auto* candidates = m_controls.Get<QListView>(ids::kCandidates);
  auto* keyboard = m_controls.Get<QListWidget>(ids::kKanaKeyboard);
  // Needs the built widgets, and must exist before the first DoDataExchange below, which reads its
  // model.
  m_pLookup = new CHorseLookup(doc, name, candidates, m_controls.Get<QLabel>(ids::kDetail), this);
  // A lookup started by typing reads the category from the controls, as
  // the exchange of OK would.
  auto* group = m_controls.RadioGroup(ids::kStallion);
  m_pLookup->SetCategorySource([group] { return group->checkedId(); });
  // The list now holds lines of `category`, so m_nCategory follows it; OnCategoryClicked compares
  // against this value to tell whether the lines shown are still the right ones.
  connect(m_pLookup, &CHorseLookup::TypedFill, this, [this](int category) {
    m_nCategory = static_cast<zelkova::HorseCategory>(category);
    m_nCandidate = -1;
  });
  connect(m_pLookup, &CHorseLookup::SelectionChanged, this, [this](int row) { m_nCandidate = row; });
  connect(m_pLookup, &CHorseLookup::Chosen, this, &CHorseNameDlg::accept);
  connect(m_controls.Get<QPushButton>(zelkova::IDOK), &QPushButton::clicked, this, &CHorseNameDlg::accept);
  connect(m_controls.Get<QPushButton>(zelkova::IDCANCEL), &QPushButton::clicked, this,
          &CHorseNameDlg::reject);
  connect(name, &QLineEdit::textChanged, this, [this] { m_nCandidate = -1; });
  CHorseLookup::ConnectKeyChoice(keyboard, this, [this] { OnKanaKey(); });
  // The only box a key fills here is the name box, hence the constant true.
  CHorseLookup::ClearKeyWhenRetyped(keyboard, name, [] { return true; });
  connect(group, &QButtonGroup::idClicked, this, &CHorseNameDlg::OnCategoryClicked);

  DoDataExchange(false);
  PlaceDialog(this);
  CHorseLookup::SetUpKeyboard(keyboard);
  name->setFocus();
}

bool CHorseNameDlg::DoDataExchange(bool save) {
  auto* name = m_controls.Get<QLineEdit>(ids::kNameBox);
  auto* group = m_controls.RadioGroup(ids::kStallion);
  auto* textOut = m_controls.Get<QCheckBox>(ids::kTextOut);
  auto* keyboard = m_controls.Get<QListWidget>(ids::kKanaKeyboard);
  CCandidateModel& candidates = m_pLookup->Model();
  if (save) {
    m_strName = NormalizeTyped(ToSjis(name->text()));
    // On refusal m_strName already holds the over-long text; only the members after it are
    // untouched.
    if (!dlgx::CheckMaxChars(m_pDoc->Notifier(), name, m_strName, kMaxNameBytes)) return false;
    m_nCategory = static_cast<zelkova::HorseCategory>(group->checkedId());
    m_bTextOut = textOut->isChecked();
    m_strCandidate = candidates.Sjis(m_pLookup->SelectedRow());
    m_nKanaKey = static_cast<int16_t>(SelectedRow(keyboard));
    return true;
  }
  name->setText(FromSjis(m_strName, SjisText::kProgram));
  // setChecked does not emit idClicked, so this does not run OnCategoryClicked and empty the list.
  if (QAbstractButton* button = group->button(m_nCategory)) button->setChecked(true);
  textOut->setChecked(m_bTextOut);
  // Setting a selection here sends no selection notification. No text
  // selects nothing.
  const int row = candidates.FindPrefix(FromSjis(m_strCandidate, SjisText::kFromFiles));
  if (row >= 0) m_pLookup->SelectQuietly(row);
  {
    // Keeps a key selected by the program from being reported as a press, which would lead back
    // into OnKanaKey.
    const QSignalBlocker block(keyboard);
    if (m_nKanaKey >= 0 && m_nKanaKey < keyboard->count()) {
      keyboard->setCurrentRow(m_nKanaKey);
    } else {
      keyboard->clearSelection();
    }
  }
  return true;
}

// The lines listed belong to the old category, so they go, while the typed name stays for the next
// OK. m_nCategory is left alone here; the exchange in accept, or the next typed fill, brings it up
// to date.
void CHorseNameDlg::OnCategoryClicked(int category) {
  if (m_nCategory == category) return;
  m_pLookup->Clear();
  m_nCandidate = -1;
}

void CHorseNameDlg::OnKanaKey() {
  // Saves the category and the check box first, because the exchange back to the controls below
  // writes every member, not just the name.
  DoDataExchange(true);
  // The selection itself is read again: a failed exchange left m_nKanaKey.
  const int key = SelectedRow(m_controls.Get<QListWidget>(ids::kKanaKeyboard));
  if (key < 0) return;
  m_nKanaKey = static_cast<int16_t>(key);
  m_strName = ToSjis(CHorseLookup::KeyInput(key));
  DoDataExchange(false);
  // textChanged does this only when the text differs. If the box already held the key's text, a
  // line selected earlier would otherwise be taken instead of a lookup.
  m_nCandidate = -1;
  accept();
}

// Stops at the first line that is not a heading: with a heading in row 0 and a name in row 1, row
// 1 settles it. An empty list, or one of headings only, leaves the focus and the feedback as they
// are.
void CHorseNameDlg::AskForCandidate() {
  const CCandidateModel& candidates = m_pLookup->Model();
  for (int row = 0; row < candidates.Count(); ++row) {
    if (candidates.IsHeading(row)) continue;
    m_pLookup->ShowFeedback(res::LoadString(res::kIdsChooseCandidate));
    m_controls.Get<QListView>(ids::kCandidates)->setFocus(Qt::OtherFocusReason);
    return;
  }
}

void CHorseNameDlg::accept() {
  zelkova::INotifier& notifier = m_pDoc->Notifier();
  m_pLookup->CancelTyped();  // OK looks up for itself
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
  CCandidateModel& candidates = m_pLookup->Model();
  uint32_t pos = 0;
  // Fixed before the lookup and used again for the text output, so that the name handed out comes
  // from the same source as `pos`.
  const bool lookedUp = m_nCandidate == -1;
  if (lookedUp) {
    pos = m_pLookup->Fill(m_nCategory, m_strName);
  } else {
    // A selected line stands for its own record, so a typed beginning is enough: with the third
    // line selected, m_nCandidate is 2 and row 2 gives the position.
    pos = candidates.Position(m_nCandidate);
  }
  // Stored even when 0, so that a failed OK does not leave the position of a horse written out
  // earlier.
  m_nRecordPos = pos;
  if (pos == 0) {
    AskForCandidate();
    return;
  }
  // Text output ends here, without closing: neither m_nChosenCategory nor the stored "Code"
  // changes.
  if (m_bTextOut) {
    if (Hook()) {
      // The name of the horse written: the line taken, or for a horse found
      // by its full name, that name as its line would show it (the line
      // selected before the lookup may belong to another horse).
      const std::string shown = lookedUp ? " " + zelkova::FormatHorseName(m_strName)
                                         : candidates.Sjis(m_nCandidate);
      Hook()(this, *m_pDoc, shown, m_nCategory, pos);
    } else {
      notifier.Beep();
    }
    return;
  }
  // Taken before the closing exchange, which reads m_nCategory from the buttons again.
  m_nChosenCategory = m_nCategory;
  // The closing exchange; a refused one keeps the dialog open.
  if (!DoDataExchange(true)) return;
  QDialog::accept();
  // Captures the profile's address and the category's value but not the dialog, so a taker may run
  // it after the dialog is gone, as long as the document's profile still exists.
  SettingsWrite write = [profile = &m_pDoc->Profile(), category = m_nCategory] {
    profile->WriteProfileInt(zelkova::keys::kWindowInfo, zelkova::keys::kCode, category);
  };
  if (m_settingsWriteTaker) {
    m_settingsWriteTaker(std::move(write));
  } else {
    write();
  }
}
