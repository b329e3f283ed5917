// The raised border that the cross table and the results dialog paint just
// inside their client area: white along x = 1 and y = 1, dark grey along
// x = W - 2 and y = H - 2, black along x = W - 1 and y = H - 1.
#pragma once

#include <QColor>
#include <QSize>

class QPainter;

// Frames a rectangle with one-pixel lines of `color`'s brush the way
// FrameRect does: the top and left rows at top/left, the bottom and right
// ones at bottom - 1 and right - 1 of the exclusive edges.
void FrameRectangle(QPainter& painter, int left, int top, int right, int bottom,
                    const QColor& color);

// Draws the raised frame on a client area of `client` pixels: three frame
// rectangles around the client rectangle, shifted so that only their
// bottom/right or top/left sides fall inside, each over the one before.
void DrawRaisedFrame(QPainter& painter, QSize client);
