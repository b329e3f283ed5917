// How the chart lays out its texts on a chart of W x H device pixels: each
// name in its box, one device pixel clear of the box's edges (where the
// window draws the outlines of a repeated ancestor), in the face of its
// kind, fitted to the box; the years and the subject's label in the same
// faces. The renderer draws from it, and the window asks it which names
// are cut, so that their tooltips show them whole.
#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>
#include <string>

#include "view/chart_fonts.h"
#include "view/chart_geometry.h"

class QPaintDevice;

namespace chart {

class CNameFit {
 public:
  // `engFace` and `jpnFace` are the settings' face names (Shift-JIS); the
  // chart has `generations` generations (5 to 9).
  CNameFit(QSize size, const QPaintDevice* device, const std::string& engFace,
           const std::string& jpnFace, int generations = kFewestGenerations);

  // Ancestor `index` (1..LastIndex) named `name` (Shift-JIS, bold when
  // `repeated`): its box, its text as drawn and the text's origin on the
  // baseline.
  struct Placed {
    QRect box;
    QPointF origin;
    FittedText text;
  };
  Placed Place(int index, const std::string& name, bool repeated) const;

  // The top-left corner of the text area of a cell (a box's height) that
  // starts at `topLeft`, and the origin there of a text in `face`.
  QPointF AreaTopLeft(QPoint topLeft) const;
  QPointF Origin(QPoint topLeft, const SizedFace& face) const;
  // The height of a name box (the smallest of the chart's, after rounding).
  int BoxHeight() const { return m_nBoxHeight; }
  int Generations() const { return m_nGenerations; }
  const CNameFaces& Faces() const { return m_faces; }

 private:
  QSize m_size;
  const QPaintDevice* m_pDevice;
  int m_nGenerations;
  int m_nBoxHeight;
  CNameFaces m_faces;
};

}  // namespace chart
