// The main window: title, menu, keys, toolbar, status bar and the central
// view. It only coordinates: one QAction per command, made from the
// resource tables; the view's commands are routed to the view, whose
// IsCommandEnabled decides their enabling; the frame's own commands (about,
// help, exit, the bar toggles) are handled here.
#pragma once

#include <QPointer>
#include <array>
#include <map>
#include <memory>

#include "app/cont_frame_wnd.h"
#include "shell/command_target.h"
#include "shell/elided_label.h"
#include "view/view_host.h"

class CHelpWindow;
class QAction;
class QLabel;
class QMenu;

class CMainFrame : public CContFrameWnd, public IViewHost {
  Q_OBJECT

 public:
  explicit CMainFrame(zelkova::CProfile& profile, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Makes `view` the central widget (the frame takes it) and routes the
  // view's commands to it.
  template <class View>
  void SetView(View* view) {
    SetCentralView(view, std::make_unique<CViewCommands<View>>(*view));
  }
  void SetCentralView(QWidget* view, std::unique_ptr<ICommandTarget> commands);

  // IViewHost
  void SetStatusPane(int pane, const QString& text) override;
  void ShowMessage(const QString& text) override;
  void CommandStateChanged() override;

  // Whether command `id` would run now, from any source.
  bool IsCommandEnabled(int id) const;
  // Runs command `id` when it is enabled, then refreshes the enabling.
  void OnCommand(int id);

  QAction* Action(int id) const;
  CElidedLabel* StatusPane(int pane) const;
  QToolBar* ToolBar() const { return m_wndToolBar; }
  QStatusBar* StatusBar() const { return m_wndStatusBar; }
  CHelpWindow* HelpWindow() const;

 protected:
  // No context menu of toolbars: the 表示 menu is the one place.
  QMenu* createPopupMenu() override { return nullptr; }
  void OnBarsRestored() override { UpdateCommandStates(); }

 private:
  static bool IsFrameCommand(int id);
  void CreateActions();
  void CreateMenu();
  void CreateToolBar();
  void CreateStatusBar();
  void UpdateCommandStates();

  void OnAbout();
  void OnHelpIndex();
  void OnToggleBar(QWidget* bar);

  std::map<int, QAction*> m_actions;
  // Constructed in this order: the status bar, then the toolbar.
  QStatusBar* m_wndStatusBar = nullptr;
  QToolBar* m_wndToolBar = nullptr;
  std::array<CElidedLabel*, 3> m_aPane{};
  std::unique_ptr<ICommandTarget> m_pViewCommands;
  QPointer<CHelpWindow> m_pHelp;
};
