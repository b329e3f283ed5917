#include "view/chart_size.h"

#include <QtMath>
#include <algorithm>

#include "view/chart_fonts.h"
#include "view/chart_geometry.h"

namespace chart {
namespace {

// The smallest size of the four faces for text areas `area` high.
qreal SmallestFace(qreal area, const std::string& engFace, const std::string& jpnFace,
                   const QPaintDevice* device) {
  const CNameFaces faces(engFace, jpnFace, area, device);
  qreal smallest = faces.Face(false, false).pixelSize;
  for (bool japanese : {false, true})
    for (bool bold : {false, true}) smallest = std::min(smallest, faces.Face(japanese, bold).pixelSize);
  return smallest;
}

// The width of a name box against its column's, in chart units.
constexpr int kBoxWidth = 380;

}  // namespace

int ReadableBoxHeight(qreal smallest, const std::string& engFace, const std::string& jpnFace,
                      const QPaintDevice* device) {
  // The faces grow with the area almost in proportion: start from the
  // proportion at a large area, then grow a pixel at a time while the
  // faces' shapes (measured per kind of size) keep it short.
  constexpr qreal kProbe = 100;
  const qreal perArea = SmallestFace(kProbe, engFace, jpnFace, device) / kProbe;
  int area = std::max(1, qCeil(smallest / kSmallestShare / std::max<qreal>(perArea, 0.01)));
  for (int tries = 0; tries < 64; ++tries, ++area)
    if (SmallestFace(area, engFace, jpnFace, device) * kSmallestShare >= smallest) break;
  return area + 2 * kTextInset;
}

QSize ReadableChartPixels(int generations, qreal smallest, const std::string& engFace,
                          const std::string& jpnFace, const QPaintDevice* device) {
  const int g = HeldGenerations(generations);
  const int box = ReadableBoxHeight(smallest, engFace, jpnFace, device);
  // A box's rounded edges take at most one pixel from its exact height.
  const int height = (box + 1) << g;
  const qreal face = smallest / kSmallestShare;
  const int boxWidth = qCeil(kReadableColumnEms * face) + 2 * kTextInset;
  const int column = qCeil(qreal(boxWidth) * kColumnWidth / kBoxWidth) + 1;
  return QSize(column * g, height);
}

}  // namespace chart
