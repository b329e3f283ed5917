// What the chart view needs of the window around it: the status-bar panes
// it writes at every paint, and a nudge to refresh command enabling after
// the pedigree or the history changed. CMainFrame implements it; view tests
// use a recorder.
#pragma once

#include <QString>

class IViewHost {
 public:
  virtual ~IViewHost() = default;
  // Sets status-bar pane 1 or 2 and repaints it at once.
  virtual void SetStatusPane(int pane, const QString& text) = 0;
  // Command enabling may have changed (menu, keys and toolbar refresh).
  virtual void CommandStateChanged() = 0;
};
