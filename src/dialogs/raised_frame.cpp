/*
 * Paints a one-pixel raised border by framing the client rectangle three times, each placed so
 * that the unwanted sides fall outside it.
 */
#include "dialogs/raised_frame.h"

#include <QColor>
#include <QPainter>

void FrameRectangle(QPainter& painter, int left, int top, int right, int bottom,
                    const QColor& color) {
  // An empty or inverted rectangle draws nothing.
  if (right <= left || bottom <= top) return;
  const int w = right - left;
  const int h = bottom - top;
  painter.fillRect(left, top, w, 1, color);
  painter.fillRect(left, bottom - 1, w, 1, color);
  painter.fillRect(left, top, 1, h, color);
  painter.fillRect(right - 1, top, 1, h, color);
}

void DrawRaisedFrame(QPainter& painter, QSize client) {
  // One logical unit per pixel, origin at the client area's corner.
  painter.save();
  painter.resetTransform();
  int left = 0, top = 0, right = client.width(), bottom = client.height();
  auto offset = [&](int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  };
  // For a 100 by 50 client the frame spans 1 to 101 and 1 to 51, so its right and bottom lines, at
  // x = 100 and y = 50, fall outside.
  offset(1, 1);
  FrameRectangle(painter, left, top, right, bottom, QColor(255, 255, 255));
  offset(-2, -2);
  FrameRectangle(painter, left, top, right, bottom, QColor(128, 128, 128));
  offset(1, 1);
  // Pushes the left and top lines out to -1, leaving black at the right and bottom.
  --left;
  --top;
  FrameRectangle(painter, left, top, right, bottom, QColor(0, 0, 0));
  painter.restore();
}
