// How large a chart is drawn for every name to be read: the sizes at which
// no name of a chart of five to nine generations is drawn smaller than a
// given size, even when a long name is made smaller to fit its box. The
// window keeps a deep chart at least this large, on the dialogs' smallest
// font, and scrolls it; images are drawn at least this large.
#pragma once

#include <QSize>
#include <QtGlobal>
#include <string>

class QPaintDevice;

namespace chart {

// The columns of a readable chart are this many times the smallest name
// size wide, so that a name of about fourteen letters fits at full size.
inline constexpr int kReadableColumnEms = 8;

// The lowest name box, in pixels of `device`, in which each of the four
// faces of `engFace` and `jpnFace` (Shift-JIS) comes out so large that at
// kSmallestShare of its size it is still `smallest` pixels.
int ReadableBoxHeight(qreal smallest, const std::string& engFace, const std::string& jpnFace,
                      const QPaintDevice* device);

// The smallest chart of `generations`, in pixels of `device`, whose every
// name box is at least ReadableBoxHeight high and whose columns are
// kReadableColumnEms such sizes wide.
QSize ReadableChartPixels(int generations, qreal smallest, const std::string& engFace,
                          const std::string& jpnFace, const QPaintDevice* device);

// The pixel size on a device of `dpi` dots per inch of a font of
// `pointSize` points.
inline qreal PixelsOfPoints(qreal pointSize, qreal dpi) { return pointSize * dpi / 72.0; }

}  // namespace chart
