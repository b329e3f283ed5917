// The viewer as one piece: the document, the main frame and the chart
// view over an application's settings, joined and with every command
// registered. The program and the memory benchmark both build it here, so
// they run the same viewer. Once the window has been painted, the chart's
// fonts are made ready for the first chart. Members are destroyed in
// reverse: the frame (with the view it owns) saves its placement before
// the document writes its directories.
#pragma once

#include "app/main_frame.h"
#include "database/pedigree_doc.h"
#include "shell/message_notifier.h"

class CPedigreeApp;
class CPedigreeView;

class CViewer {
 public:
  explicit CViewer(CPedigreeApp& app);
  CViewer(const CViewer&) = delete;
  CViewer& operator=(const CViewer&) = delete;

  CMainFrame& Frame() { return m_frame; }
  CPedigreeView& View() { return *m_pView; }

 private:
  CMessageNotifier m_notifier;
  zelkova::CPedigreeDoc m_doc;
  CMainFrame m_frame;
  CPedigreeView* m_pView;  // owned by the frame
};
