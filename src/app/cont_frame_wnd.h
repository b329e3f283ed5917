// A main window that remembers its placement and the visibility of its
// toolbar and status bar from one run to the next, in section
// "Window Info." of the settings file.
//
// The placement is restored at the first activation only (ActivateFrame),
// before the window is first shown, and saved once, when the window is
// closed or, failing that, destroyed. The rectangle kept has the corner
// of the window's frame as left and top, and the size of its inside (the
// frame's own width left out) as right - left and bottom - top: those are
// the two things Qt sets exactly before a window is first shown, so a
// saved placement comes back the same under any window manager.
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>

#include "app/placement.h"

class QStatusBar;
class QToolBar;

namespace zelkova {
class CProfile;
}

class CContFrameWnd : public QMainWindow {
  Q_OBJECT

 public:
  // `profile` must outlive the window.
  explicit CContFrameWnd(zelkova::CProfile& profile, QWidget* parent = nullptr);
  ~CContFrameWnd() override;

  // Shows the window. The first call restores the saved placement and bar
  // visibility, and the saved show state replaces `nCmdShow`.
  void ActivateFrame(int nCmdShow = zelkova::kShowNormal);

  // Writes "size", "mode", "flag" and, for the bars that exist, "toolbar"
  // and "statusbar". Runs once; later calls do nothing.
  void SavePlacement();

  zelkova::CProfile& Profile() const { return m_profile; }

 protected:
  // The bars whose visibility is remembered; either may be null.
  void SetBars(QToolBar* toolBar, QStatusBar* statusBar);
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Called after the restore changed the bars' visibility.
  virtual void OnBarsRestored() {}

 private:
  int RestorePlacement();
  QPoint FrameOffset() const;
  void NoteFrameOffset();
  void ShowWithCommand(int showCmd);

  zelkova::CProfile& m_profile;
  const std::string m_strSection;
  const std::string m_strSizeKey;
  const std::string m_strModeKey;
  const std::string m_strFlagKey;
  const std::string m_strToolbarKey;
  const std::string m_strStatusbarKey;
  int16_t m_nFirstActivation = 1;
  bool m_bPlacementSaved = false;
  // The frame's left and top widths as last seen in the normal state: some
  // window managers drop the border of a maximized window, so the widths
  // measured then would shift the saved normal rectangle.
  std::optional<QPoint> m_frameOffset;
  zelkova::WindowPlacement m_placement;  // as restored; keeps the icon positions
  QPointer<QToolBar> m_pToolBar;
  QPointer<QStatusBar> m_pStatusBar;
};
