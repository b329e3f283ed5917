#include "app/main_frame.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "app/help_window.h"
#include "dialogs/about_dlg.h"
#include "resources/menu_table.h"
#include "resources/strings.h"
#include "resources/toolbar_bitmap.h"
#include "shell/command_ids.h"
#include "shell/elided_label.h"

namespace {
constexpr int kPaneWidth[3] = {0, 140, 75};

// The tooltip of a command: its menu text without the access group "(&K)"
// and the trailing "...", followed by its key, as "血統オープン (Ctrl+K)".
QString ToolTipText(const res::CommandEntry& entry) {
  QString text = QString::fromUtf8(entry.text);
  if (text.endsWith(QLatin1String("..."))) text.chop(3);
  const qsizetype group = text.lastIndexOf(QLatin1String("(&"));
  if (group >= 0 && text.endsWith(QLatin1Char(')'))) text.truncate(group);
  text.remove(QLatin1Char('&'));
  text = text.trimmed();
  if (*entry.key) text += QStringLiteral(" (%1)").arg(QString::fromLatin1(entry.key));
  return text;
}
}  // namespace

CMainFrame::CMainFrame(zelkova::CProfile& profile, QWidget* parent)
    : CContFrameWnd(profile, parent) {
  // The title alone: no document name is ever added to it.
  setWindowTitle(res::LoadString(res::kIdsTitle));
  CreateActions();
  CreateMenu();
  CreateStatusBar();
  CreateToolBar();
  SetBars(m_wndToolBar, m_wndStatusBar);
  UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
  // Save while the bars and the view are whole, before the view and its
  // command adapter go.
  SavePlacement();
  m_pViewCommands.reset();
}

void CMainFrame::CreateActions() {
  for (const res::CommandEntry& entry : res::Commands()) {
    auto* action = new QAction(QString::fromUtf8(entry.text), this);
    if (*entry.key) action->setShortcut(QKeySequence(QString::fromLatin1(entry.key)));
    action->setStatusTip(res::LoadString(entry.id));
    action->setToolTip(ToolTipText(entry));
    action->setCheckable(entry.checkable);
    // The toolbar images belong to the toolbar; menus show text alone.
    action->setIconVisibleInMenu(false);
    const int id = entry.id;
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    // Keys work whether or not a bar shows the command.
    addAction(action);
    m_actions[id] = action;
  }
}

void CMainFrame::CreateMenu() {
  QMenu* popup = nullptr;
  QMenu* top = nullptr;  // the pop-up of the menu bar that holds a submenu
  for (const res::MenuEntry& entry : res::MainMenu()) {
    switch (entry.kind) {
      case res::MenuEntry::kPopup:
        popup = top = menuBar()->addMenu(QString::fromUtf8(entry.text));
        connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        break;
      case res::MenuEntry::kSubmenu:
        if (!top) break;
        popup = top->addMenu(QString::fromUtf8(entry.text));
        connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        break;
      case res::MenuEntry::kEndSubmenu:
        popup = top;
        break;
      case res::MenuEntry::kItem:
        if (popup) popup->addAction(Action(entry.id));
        break;
      case res::MenuEntry::kSeparator:
        if (popup) popup->addSeparator();
        break;
    }
  }
}

void CMainFrame::CreateToolBar() {
  m_wndToolBar = new QToolBar(this);
  m_wndToolBar->setObjectName(QStringLiteral("toolbar-59392"));
  m_wndToolBar->setMovable(false);
  m_wndToolBar->setFloatable(false);
  m_wndToolBar->setIconSize(res::kToolbarImageSize);
  for (int id : res::ToolbarButtons()) {
    if (id == 0) {
      m_wndToolBar->addSeparator();
      continue;
    }
    QAction* action = Action(id);
    action->setIcon(res::ToolbarIcon(res::ToolbarImageOf(id)));
    m_wndToolBar->addAction(action);
    if (QWidget* button = m_wndToolBar->widgetForAction(action))
      button->setFixedSize(res::kToolbarButtonSize);
  }
  addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

void CMainFrame::CreateStatusBar() {
  m_wndStatusBar = new QStatusBar(this);
  m_wndStatusBar->setObjectName(QStringLiteral("statusbar-59393"));
  m_wndStatusBar->setSizeGripEnabled(false);
  for (int pane = 0; pane < 3; ++pane) {
    auto* label = new CElidedLabel(m_wndStatusBar);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (pane == 0) {
      // The idle text; a prompt covers it while a command is highlighted.
      label->SetFullText(res::LoadString(res::kIdsIdleMessage));
      // It gives its room up to the panes beside it in a narrow window.
      label->setMinimumWidth(1);
      m_wndStatusBar->addWidget(label, 1);
    } else {
      label->setFixedWidth(kPaneWidth[pane]);
      m_wndStatusBar->addPermanentWidget(label);
    }
    m_aPane[pane] = label;
  }
  setStatusBar(m_wndStatusBar);
}

void CMainFrame::SetCentralView(QWidget* view, std::unique_ptr<ICommandTarget> commands) {
  setCentralWidget(view);
  m_pViewCommands = std::move(commands);
  UpdateCommandStates();
}

void CMainFrame::SetStatusPane(int pane, const QString& text) {
  if (pane < 0 || pane > 2) return;
  // setText schedules the pane's own paint; never paint from here, as the
  // call may come from inside another widget's paint. A name too long for
  // the pane ends in "…".
  m_aPane[pane]->SetFullText(text);
}

void CMainFrame::ShowMessage(const QString& text) {
  // A file's path keeps its beginning and its name.
  m_aPane[0]->SetFullText(text, Qt::ElideMiddle);
}

void CMainFrame::CommandStateChanged() { UpdateCommandStates(); }

QAction* CMainFrame::Action(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

CElidedLabel* CMainFrame::StatusPane(int pane) const {
  return pane >= 0 && pane < 3 ? m_aPane[pane] : nullptr;
}

bool CMainFrame::IsFrameCommand(int id) {
  return id == cmd::kAbout || id == cmd::kHelpIndex || id == cmd::kExit ||
         id == cmd::kToolbar || id == cmd::kStatusBar;
}

bool CMainFrame::IsCommandEnabled(int id) const {
  if (!Action(id)) return false;
  if (IsFrameCommand(id)) return true;
  return m_pViewCommands && m_pViewCommands->IsCommandEnabled(id);
}

// The one place where enabling and check marks are set, so that menu, keys
// and toolbar always agree.
void CMainFrame::UpdateCommandStates() {
  for (auto& [id, action] : m_actions) {
    action->setEnabled(IsCommandEnabled(id));
    if (action->isCheckable() && !IsFrameCommand(id))
      action->setChecked(m_pViewCommands && m_pViewCommands->IsCommandChecked(id));
  }
  if (m_wndToolBar) Action(cmd::kToolbar)->setChecked(!m_wndToolBar->isHidden());
  if (m_wndStatusBar) Action(cmd::kStatusBar)->setChecked(!m_wndStatusBar->isHidden());
}

void CMainFrame::OnCommand(int id) {
  // The state may have moved since the last refresh: ask again.
  if (!IsCommandEnabled(id)) {
    UpdateCommandStates();
    return;
  }
  // What the last command did is news no longer.
  m_aPane[0]->SetFullText(res::LoadString(res::kIdsIdleMessage));
  switch (id) {
    case cmd::kAbout: OnAbout(); break;
    case cmd::kHelpIndex: OnHelpIndex(); break;
    case cmd::kExit: close(); break;
    case cmd::kToolbar: OnToggleBar(m_wndToolBar); break;
    case cmd::kStatusBar: OnToggleBar(m_wndStatusBar); break;
    default: m_pViewCommands->OnCommand(id); break;
  }
  UpdateCommandStates();
}

void CMainFrame::OnAbout() {
  CAboutDlg dlg(this);
  dlg.exec();
}

void CMainFrame::OnHelpIndex() {
  const QString file = FindHelpFile();
  if (file.isEmpty()) {
    QMessageBox::warning(this, res::AppTitle(),
                         QStringLiteral("ヘルプファイル zelkova.html が見つかりません。"));
    return;
  }
  if (!m_pHelp) m_pHelp = new CHelpWindow(this);
  m_pHelp->ShowContents(file);
}

void CMainFrame::OnToggleBar(QWidget* bar) {
  if (bar) bar->setVisible(bar->isHidden());
}

CHelpWindow* CMainFrame::HelpWindow() const { return m_pHelp; }
