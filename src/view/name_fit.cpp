/*
 * Works out, in device pixels, where a name goes in its box and how much of it fits. The
 * constructor measures the smallest box and makes the faces from that height, so one set serves
 * the whole chart. Place then goes from index to box, face, fitted text and baseline origin, with
 * the same geometry as the measuring.
 */
#include "view/name_fit.h"

#include <algorithm>

#include "shell/sjis.h"

namespace chart {
namespace {

// The smallest name box of a chart of `size`: boxes differ by a pixel
// after rounding, and the faces must fit every one.
int SmallestBoxHeight(QSize size, int generations) {
  int height = size.height();
  for (int a = 1; a <= LastIndex(generations); ++a) {
    const Rect r = ToDevice(NameBox(a, generations), size.width(), size.height(), generations);
    height = std::min(height, r.bottom - r.top);
  }
  return std::max(1, height);
}

}  // namespace

// The members initialise in the order they are declared, and this list leans on it: the box height
// needs m_nGenerations, and the faces need m_nBoxHeight.
CNameFit::CNameFit(QSize size, const QPaintDevice* device, const std::string& engFace,
                   const std::string& jpnFace, int generations)
    : m_size(size),
      m_pDevice(device),
      m_nGenerations(HeldGenerations(generations)),
      m_nBoxHeight(SmallestBoxHeight(size, m_nGenerations)),
      m_faces(engFace, jpnFace, std::max(1, m_nBoxHeight - 2 * kTextInset), device) {}

CNameFit::Placed CNameFit::Place(int index, const std::string& name, bool repeated) const {
  Placed placed;
  const Rect r =
      ToDevice(NameBox(index, m_nGenerations), m_size.width(), m_size.height(), m_nGenerations);
  placed.box = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  const SizedFace& face = m_faces.Face(IsJapaneseName(name), repeated);
  // A box narrower than both insets gives a width of 0, not a negative one.
  const qreal width = std::max(0, placed.box.width() - 2 * kTextInset);
  placed.text = FitText(FromSjis(name, SjisText::kFromFiles), face, width, m_pDevice);
  placed.origin = Origin(QPoint(placed.box.left() + kTextInset, placed.box.top()), face) +
                  QPointF(placed.text.shift, 0);
  return placed;
}

QPointF CNameFit::AreaTopLeft(QPoint topLeft) const {
  return QPointF(topLeft.x(), topLeft.y() + kTextInset);
}

QPointF CNameFit::Origin(QPoint topLeft, const SizedFace& face) const {
  return AreaTopLeft(topLeft) + QPointF(0, face.baseline);
}

}  // namespace chart
