// Painting in the device's own pixels: the chart is laid out on them, and
// whatever is drawn over it (the focus box, the outlines of a repeated
// ancestor) is laid out the same way, so that it sits on the chart's boxes
// at any device pixel ratio, 1.25 and 1.5 as well as 1 and 2.
#pragma once

#include <QPaintDevice>
#include <QPainter>
#include <QSize>

// While it lives, `painter` draws with one device pixel as its unit, and
// Size() is the logical `size` in device pixels (rounded).
class CDevicePixels {
 public:
  CDevicePixels(QPainter& painter, QSize size) : m_painter(painter) {
    const QPaintDevice* device = painter.device();
    m_ratio = device ? device->devicePixelRatioF() : 1.0;
    m_size = QSize(qRound(size.width() * m_ratio), qRound(size.height() * m_ratio));
    m_painter.save();
    if (m_ratio != 1.0) m_painter.scale(1.0 / m_ratio, 1.0 / m_ratio);
  }
  ~CDevicePixels() { m_painter.restore(); }
  CDevicePixels(const CDevicePixels&) = delete;
  CDevicePixels& operator=(const CDevicePixels&) = delete;

  QSize Size() const { return m_size; }
  qreal Ratio() const { return m_ratio; }

 private:
  QPainter& m_painter;
  qreal m_ratio = 1.0;
  QSize m_size;
};
