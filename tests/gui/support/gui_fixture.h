// Shared fixtures of the GUI tests: a small database built in a temporary
// directory with its own settings file, a recording notifier, a recording
// view host, and a helper that drives the next modal dialog.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "settings/profile.h"
#include "view/view_host.h"

class QWidget;

namespace testsupport {

// UTF-8 text to the Shift-JIS bytes the core holds.
std::string Sjis(const char* utf8);

// Records every message box and beep. Message boxes answer from `answers`
// (front first); when it is empty, IDOK for an OK box and IDNO otherwise.
class CRecordingNotifier : public zelkova::INotifier {
 public:
  struct Message {
    std::string text;     // Shift-JIS
    std::string caption;  // Shift-JIS
    unsigned type;
  };
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  void Beep() override { ++m_nBeeps; }

  std::vector<Message> m_aMessages;
  std::deque<int> m_answers;
  int m_nBeeps = 0;
};

// Records the status-bar panes and the enabling nudges of the view.
class CRecordingHost : public IViewHost {
 public:
  void SetStatusPane(int pane, const QString& text) override;
  void CommandStateChanged() override { ++m_nStateChanges; }

  QString m_pane[3];
  int m_nPaneWrites = 0;
  int m_nStateChanges = 0;
};

// The standard small database. Stored names (UTF-8 here):
//   stallions: galaxy 2010 (sirius x ﾊﾅｺ), sirius 1995 (polaris x vega),
//              summer 1990, sunny day 1992, polaris 1980 (ｱｶﾂｷ x -),
//              ｱｶﾂｷ 1970, ｱｹﾎﾞﾉ 1972, ﾀｲｾｲ 2000 (sirius x ﾊﾅｺ), 青葉 1985
//   broodmares: ﾊﾅｺ 1990 (ｱｹﾎﾞﾉ x -), vega 1985, moonlight 2003 (sirius x ﾊﾅｺ),
//              ｱｻﾋ 1999
//   in training: ｱｵｿﾞﾗ 2020 (ﾀｲｾｲ x moonlight)
// So galaxy has no repeated ancestor in generations 1 and 2, and ｱｵｿﾞﾗ has
// sirius and ﾊﾅｺ twice each.
class CGuiFixture {
 public:
  CGuiFixture();
  ~CGuiFixture();

  bool IsValid() const { return m_bValid; }
  const std::string& Error() const { return m_strError; }

  // Record position of a stored name (UTF-8) in a category.
  uint32_t PositionOf(int category, const char* utf8) const;
  // Builds the pedigree of a stored name as the open command does.
  bool Open(int category, const char* utf8);

  // Points the document at a directory without database files, and back.
  void BreakDataDir();
  void RestoreDataDir();

  QString Dir() const { return m_dir.path(); }
  const std::string& DataDir() const { return m_strDataDir; }
  zelkova::CProfile& Profile() { return *m_profile; }
  zelkova::CPedigreeDoc& Doc() { return *m_doc; }
  CRecordingNotifier& Notifier() { return m_notifier; }
  CRecordingHost& Host() { return m_host; }

 private:
  QTemporaryDir m_dir;
  std::string m_strDataDir;
  bool m_bValid = false;
  std::string m_strError;
  std::vector<std::pair<int, std::pair<std::string, uint32_t>>> m_positions;
  std::unique_ptr<zelkova::CProfile> m_profile;
  CRecordingNotifier m_notifier;
  CRecordingHost m_host;
  std::unique_ptr<zelkova::CPedigreeDoc> m_doc;
};

// Runs `action` with the active modal widget as soon as one appears
// (checked every few milliseconds, for at most `timeoutMs`). Call it before
// the code that runs the modal loop.
void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs = 5000);

// The text of a standard message box, or empty when `w` is none.
QString MessageBoxText(QWidget* w);

}  // namespace testsupport
