#include "app/cont_frame_wnd.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>
#include <algorithm>

#include "settings/keys.h"
#include "settings/profile.h"
#include "shell/window_fit.h"

namespace keys = zelkova::keys;
using zelkova::WindowPlacement;

namespace {

// The window opens on the screen that shows the largest part of its frame
// `frame`; a frame that no screen shows (saved on a monitor that is gone)
// goes to the primary screen's corner. There a frame that does not fit the
// screen's available geometry is moved and, if need be, shrunk to fit; one
// that fits is kept exactly as it is.
QRect FitToScreen(const QWidget* window, QRect frame) {
  bool shown = false;
  for (QScreen* screen : QGuiApplication::screens())
    shown = shown || screen->availableGeometry().intersects(frame);
  if (!shown) {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return frame;
    frame.moveTopLeft(primary->availableGeometry().topLeft());
  }
  return FitRectInto(frame, AvailableAreaFor(window, frame));
}

QSize FrameExtra(const QMargins& m) { return QSize(m.left() + m.right(), m.top() + m.bottom()); }

}  // namespace

CContFrameWnd::CContFrameWnd(zelkova::CProfile& profile, QWidget* parent)
    : QMainWindow(parent),
      m_profile(profile),
      m_strSection(keys::kWindowInfo),
      m_strSizeKey(keys::kSize),
      m_strModeKey(keys::kMode),
      m_strFlagKey(keys::kFlag),
      m_strToolbarKey(keys::kToolbar),
      m_strStatusbarKey(keys::kStatusbar) {
  InstallScreenFit();
}

CContFrameWnd::~CContFrameWnd() { SavePlacement(); }

void CContFrameWnd::SetBars(QToolBar* toolBar, QStatusBar* statusBar) {
  m_pToolBar = toolBar;
  m_pStatusBar = statusBar;
}

void CContFrameWnd::ActivateFrame(int nCmdShow) {
  if (m_nFirstActivation) {
    m_nFirstActivation = 0;
    nCmdShow = RestorePlacement();
  }
  ShowWithCommand(nCmdShow);
  raise();
  activateWindow();
}

int CContFrameWnd::RestorePlacement() {
  WindowPlacement p;  // the first run's defaults
  std::string size = m_profile.GetProfileString(m_strSection, m_strSizeKey, "");
  if (!size.empty()) zelkova::ParsePlacementSize(size, p);
  p.showCmd = m_profile.GetProfileInt(m_strSection, m_strModeKey, keys::kModeDefault);
  p.flags = m_profile.GetProfileInt(m_strSection, m_strFlagKey, keys::kFlagDefault);
  int toolbar = m_profile.GetProfileInt(m_strSection, m_strToolbarKey, keys::kToolbarDefault);
  int statusbar =
      m_profile.GetProfileInt(m_strSection, m_strStatusbarKey, keys::kStatusbarDefault);
  if (m_pToolBar) m_pToolBar->setVisible(toolbar != 0);
  if (m_pStatusBar) m_pStatusBar->setVisible(statusbar != 0);
  OnBarsRestored();

  // An empty or inside-out rectangle gets the default size at its corner.
  WindowPlacement defaults;
  QRect rect(QPoint(p.left, p.top), QPoint(p.right - 1, p.bottom - 1));
  if (p.right <= p.left || p.bottom <= p.top)
    rect = QRect(p.left, p.top, defaults.right - defaults.left, defaults.bottom - defaults.top);
  // The frame, title bar and borders included, is what must fit the
  // screen. Its widths are known only once the window is shown (under
  // some window managers a moment later): until then they count as the
  // window manager's usual ones, and the screen fit fits the frame again
  // when they become known (window_fit.h).
  const QMargins margins = ExpectedFrameMargins(this);
  const QRect frame = FitToScreen(this, QRect(rect.topLeft(), rect.size() + FrameExtra(margins)));
  rect = QRect(frame.topLeft(), frame.size() - FrameExtra(margins));
  // move() places the window frame's corner, resize() sets the inside.
  resize(rect.size());
  move(rect.topLeft());
  p.left = rect.left();
  p.top = rect.top();
  p.right = rect.left() + rect.width();
  p.bottom = rect.top() + rect.height();
  m_placement = p;
  return zelkova::NormaliseShowCommand(p.showCmd);
}

void CContFrameWnd::ShowWithCommand(int showCmd) {
  switch (zelkova::NormaliseShowCommand(showCmd)) {
    case zelkova::kShowMaximized:
      showMaximized();
      break;
    case zelkova::kShowMinimized:
      if (m_placement.flags & zelkova::kRestoreToMaximized) {
        setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        show();
      } else {
        showMinimized();
      }
      break;
    default:
      showNormal();
      break;
  }
}

void CContFrameWnd::SavePlacement() {
  if (m_bPlacementSaved) return;
  m_bPlacementSaved = true;
  WindowPlacement p = m_placement;
  Qt::WindowStates state = windowState();
  // A window that was never shown normally in this run still has the
  // normal rectangle it was restored with: keep that one exactly.
  const bool neverNormal = !m_frameOffset && (state & (Qt::WindowMinimized | Qt::WindowMaximized));
  if (!neverNormal) {
    QRect normal = normalGeometry();
    if (!normal.isValid()) normal = geometry();
    const QPoint frame = m_frameOffset.value_or(FrameOffset());
    p.left = normal.left() - frame.x();
    p.top = normal.top() - frame.y();
    p.right = p.left + normal.width();
    p.bottom = p.top + normal.height();
  }
  p.showCmd = (state & Qt::WindowMinimized)   ? zelkova::kShowMinimized
              : (state & Qt::WindowMaximized) ? zelkova::kShowMaximized
                                              : zelkova::kShowNormal;
  p.flags = ((state & Qt::WindowMinimized) && (state & Qt::WindowMaximized))
                ? zelkova::kRestoreToMaximized
                : 0;
  m_profile.WriteProfileString(m_strSection, m_strSizeKey, zelkova::FormatPlacementSize(p));
  m_profile.WriteProfileInt(m_strSection, m_strModeKey, p.showCmd);
  m_profile.WriteProfileInt(m_strSection, m_strFlagKey, p.flags);
  // isHidden, not isVisible: a bar of a window already closed still counts
  // as shown unless it was hidden itself.
  if (m_pToolBar) m_profile.WriteProfileInt(m_strSection, m_strToolbarKey, m_pToolBar->isHidden() ? 0 : 1);
  if (m_pStatusBar)
    m_profile.WriteProfileInt(m_strSection, m_strStatusbarKey, m_pStatusBar->isHidden() ? 0 : 1);
}

QPoint CContFrameWnd::FrameOffset() const {
  return geometry().topLeft() - frameGeometry().topLeft();
}

void CContFrameWnd::NoteFrameOffset() {
  if (isVisible() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized |
                                        Qt::WindowFullScreen))) {
    m_frameOffset = FrameOffset();
  }
}

void CContFrameWnd::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  NoteFrameOffset();
}

void CContFrameWnd::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  NoteFrameOffset();
}

void CContFrameWnd::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (event->isAccepted()) SavePlacement();
}
