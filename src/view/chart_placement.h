// Where the window draws its chart, in the device's own pixels: the whole
// chart's size, the part of the window it shows in, and the chart's point
// at that part's top-left corner. The focus box and the outlines of a
// repeated ancestor are laid out on it as the chart's boxes are.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "view/chart_geometry.h"

namespace chart {

struct CDevicePlacement {
  int generations = kFewestGenerations;
  QSize chart;      // the whole chart
  QPoint offset;    // the chart's point at the viewport's top-left corner
  QRect viewport;   // the part of the window the chart shows in

  // The name box of ancestor `index` in the chart's device pixels.
  Rect NameBox(int index) const {
    return ToDevice(chart::NameBox(index, generations), chart.width(), chart.height(),
                    generations);
  }
};

}  // namespace chart
