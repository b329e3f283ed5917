/*
 * Edits three settings of the text output in a profile it shares with its caller: the generation
 * mode, the file name and the append flag. Two free functions read the numbers in a normalised
 * form, for this dialog and for the output itself. OK takes the controls back, validates them and
 * only then writes. The append box also governs the file name field, so a click on it runs an
 * exchange of its own.
 */
#include "dialogs/text_out_env_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/dialog_exchange.h"
#include "platform/notifier.h"
#include "resources/text_out_env_dialog_template.h"
#include "settings/keys.h"
#include "settings/profile.h"
#include "shell/sjis.h"

namespace {

namespace ids = res::dlg112;
namespace keys = zelkova::keys;

// Valid modes run from 0 to 4; a stored 5 or -1 is read as the default.
constexpr int kDataModeCount = 5;

}  // namespace

int ReadDataMode(const zelkova::CProfile& profile) {
  const int mode = profile.GetProfileInt(keys::kEnviron, keys::kDataMode, keys::kDataModeDefault);
  return (mode >= 0 && mode < kDataModeCount) ? mode : keys::kDataModeDefault;
}

int ReadAppend(const zelkova::CProfile& profile) {
  // Any stored value other than zero becomes 1, so callers may compare with 1 as well as with 0.
  return profile.GetProfileInt(keys::kEnviron, keys::kAppend, keys::kAppendDefault) != 0 ? 1 : 0;
}

CTextOutEnvDlg::CTextOutEnvDlg(zelkova::CProfile& profile, zelkova::INotifier& notifier,
                               QWidget* parent)
    : QDialog(parent), m_profile(profile), m_notifier(notifier) {
  m_nDataMode = ReadDataMode(profile);
  m_strFileName =
      profile.GetProfileString(keys::kEnviron, keys::kFileName, keys::kFileNameDefault);
  m_nAppend = ReadAppend(profile);

  const res::DialogTemplate& tmpl = res::TextOutEnvDialogTemplate();
  m_controls = res::BuildDialog(*this, tmpl);
  dlgx::MoveToTemplatePosition(this, tmpl, m_controls.baseUnits);
  connect(m_controls.Get<QPushButton>(1), &QPushButton::clicked, this, &CTextOutEnvDlg::accept);
  connect(m_controls.Get<QPushButton>(2), &QPushButton::clicked, this, &QDialog::reject);
  // clicked is sent for the user's clicks but not for setChecked(), so filling the controls does
  // not start an exchange back.
  connect(m_controls.Get<QCheckBox>(ids::kAppend), &QCheckBox::clicked, this,
          &CTextOutEnvDlg::OnAppendClicked);

  if (m_nAppend == 0) EnableFileName(false);
  DoDataExchange(false);
}

bool CTextOutEnvDlg::DoDataExchange(bool save) {
  QButtonGroup* modes = m_controls.RadioGroup(ids::kThree);
  auto* fileName = m_controls.Get<QLineEdit>(ids::kFileName);
  auto* append = m_controls.Get<QCheckBox>(ids::kAppend);
  if (save) {
    // checkedId() is -1 when no button is checked; accept deals with that before writing.
    m_nDataMode = modes->checkedId();
    m_strFileName = ToSjis(fileName->text());
    // Stopping here leaves m_nAppend at its old value, though the mode and the over-long name are
    // already in their members.
    if (!dlgx::CheckMaxChars(m_notifier, fileName, m_strFileName, kMaxFileNameChars)) {
      return false;
    }
    m_nAppend = append->isChecked() ? 1 : 0;
    return true;
  }
  if (QAbstractButton* button = modes->button(m_nDataMode)) button->setChecked(true);
  fileName->setText(FromSjis(m_strFileName, SjisText::kProgram));
  append->setChecked(m_nAppend != 0);
  return true;
}

void CTextOutEnvDlg::EnableFileName(bool enable) {
  m_controls.Get<QLineEdit>(ids::kFileName)->setEnabled(enable);
  m_controls.Get<QLabel>(ids::kFileLabel)->setEnabled(enable);
}

void CTextOutEnvDlg::OnAppendClicked() {
  // The result is ignored on purpose: an over-long name must not stop the lines below.
  DoDataExchange(true);
  // The field follows the box even when the exchange stopped at an
  // over-long name: a disabled field could otherwise never be corrected.
  m_nAppend = m_controls.Get<QCheckBox>(ids::kAppend)->isChecked() ? 1 : 0;
  EnableFileName(m_nAppend == 1);
}

void CTextOutEnvDlg::accept() {
  if (!DoDataExchange(true)) return;
  if (m_strFileName.empty()) {
    m_notifier.Beep();
    return;
  }
  // No button checked cannot happen in an exclusive group that started
  // with one; keep the old value rather than write -1.
  if (m_nDataMode < 0 || m_nDataMode >= kDataModeCount) m_nDataMode = ReadDataMode(m_profile);
  // All checks lie above this line, so a refused OK leaves the three stored values as they were.
  m_profile.WriteProfileInt(keys::kEnviron, keys::kDataMode, m_nDataMode);
  m_profile.WriteProfileString(keys::kEnviron, keys::kFileName, m_strFileName);
  m_profile.WriteProfileInt(keys::kEnviron, keys::kAppend, m_nAppend);
  QDialog::accept();
}
