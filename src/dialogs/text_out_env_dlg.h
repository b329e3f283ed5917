// The text output settings (template 112): the generation count, append
// mode and the file name used in append mode. They live in section
// "Environ." of the settings file, which this dialog writes only on OK.
#pragma once

#include <QDialog>
#include <string>

#include "resources/dialog_template.h"

namespace zelkova {
class CProfile;
class INotifier;
}  // namespace zelkova

// The longest append-mode file name the dialog accepts.
inline constexpr int kMaxFileNameChars = 12;

// DataMode of "Environ." (generation count minus 3). A value outside 0..4,
// which only a settings file edited by hand can hold, reads as the default
// 2, so that no output asks for generations the layout does not provide.
int ReadDataMode(const zelkova::CProfile& profile);
// Append of "Environ."; any value other than 0 reads as 1.
int ReadAppend(const zelkova::CProfile& profile);

class CTextOutEnvDlg : public QDialog {
  Q_OBJECT

 public:
  // Reads DataMode, FileName and Append. Messages and the beep go through
  // `notifier`; `parent` is the window the dialog belongs to.
  CTextOutEnvDlg(zelkova::CProfile& profile, zelkova::INotifier& notifier, QWidget* parent);

  // Radio group 109 <-> data mode, edit 125 <-> file name with the
  // 12-character check, check box 124 <-> append, in this order. Taking the
  // values (save = true) stops with false at an over-long file name after
  // the length message; the append flag then keeps its value.
  bool DoDataExchange(bool save);

  int m_nDataMode;            // 0 = three generations ... 4 = seven
  std::string m_strFileName;  // Shift-JIS
  int m_nAppend;              // 1 = append to the FileName file

  const res::BuiltDialog& Controls() const { return m_controls; }

 public slots:
  // Checks the values; writes the three keys and closes only when the file
  // name is 1 to 12 characters long.
  void accept() override;

 private:
  void OnAppendClicked();
  void EnableFileName(bool enable);

  zelkova::CProfile& m_profile;
  zelkova::INotifier& m_notifier;
  res::BuiltDialog m_controls;
};
