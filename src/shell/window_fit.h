// Every top-level window of the program inside the available area of its
// screen, the window manager's frame (title bar and borders) included, at
// every scale factor.
//
// The frame's widths are known only once the window manager has framed a
// window, a moment after it is first shown. A window is therefore fitted
// when it is shown, with the widths the window manager gave the last
// framed window of the run (none before the first), and again whenever
// its own widths become known or change (a new theme, a larger title
// font), once they have settled. A window that fits is never moved; one
// that reaches outside is moved in, and one larger than the area is made
// smaller (below its minimum size where it must be: a dialog of the
// dialog builder then gives the room of its lists up, its buttons stay
// whole). A window nobody placed is left where the window manager puts it
// unless it reaches outside. Maximized, minimized and full-screen windows
// are the window manager's.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// `frame` moved, and first made smaller where it is larger, so that it lies
// inside `area`; a frame that lies inside already is returned unchanged.
QRect FitRectInto(QRect frame, const QRect& area);

// The available geometry of the screen that shows the largest part of
// `frame`; of the window's own screen (or the primary one) when no screen
// shows any of it. On a screen of a fractional scale factor the last
// logical pixel of each side is left out: a window whose logical edge
// meets it could reach one device pixel past the screen once rounded.
QRect AvailableAreaFor(const QWidget* window, const QRect& frame);

// The widths of the frame of top-level `window`: its own once the window
// manager has framed it, else the ones last seen on a framed window of
// this run, else none.
QMargins ExpectedFrameMargins(const QWidget* window);

// The frame of `window` as it will stand: its corner, its inside's size
// and ExpectedFrameMargins.
QRect ExpectedFrameGeometry(const QWidget* window);

// Fits the frame of top-level `window` into AvailableAreaFor it, as
// described above. Nothing for a window that is not shown normally.
void FitWindowToScreen(QWidget* window);

// Makes every top-level window of the application fit as it is shown and
// whenever the widths of its frame change. Installed once per application
// (the dialog builder and the main window ask for it); later calls do
// nothing.
void InstallScreenFit();
