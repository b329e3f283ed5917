// What the chart view needs of the window around it: the status-bar panes
// it writes whenever the shown horse or the history changes, the message
// of what a command did, and a nudge to refresh command enabling after
// the pedigree or the history changed. CMainFrame implements it; view tests
// use a recorder.
#pragma once

#include <QString>

class IViewHost {
 public:
  virtual ~IViewHost() = default;
  // Sets the text of status-bar pane 1 or 2; the pane shows it at its next
  // paint, in the same event-loop turn.
  virtual void SetStatusPane(int pane, const QString& text) = 0;
  // Shows `text` in status-bar pane 0 in place of the idle text, until
  // the next command: what a command did, such as the file it wrote.
  virtual void ShowMessage(const QString& text) = 0;
  // Command enabling may have changed (menu, keys and toolbar refresh).
  virtual void CommandStateChanged() = 0;
};
