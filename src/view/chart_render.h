// The chart's renderer: the pedigree of five to nine generations drawn on
// any painter. Every device draws through it: the window, images, PDF and
// SVG files, the clipboard and the printer.
#pragma once

#include <QRect>
#include <QRgb>
#include <QSize>
#include <string>
#include <vector>

class QPainter;

namespace zelkova {
struct Pedigree;
}

// What a chart is drawn with beside its pedigree.
struct ChartLook {
  std::string engFont;  // the settings' face names (Shift-JIS)
  std::string jpnFont;
  // The band colour of each ancestor index that a sire line tints; an
  // index past the end, or a colour of alpha 0, keeps the sire's or the
  // dam's colour.
  std::vector<QRgb> tints;
};

// The generations a chart of `data` shows: those it holds, at most nine;
// 0 for a pedigree of fewer than five (nothing sensible to draw).
int ShownGenerations(const zelkova::Pedigree& data);

// Draws the chart of the pedigree `data` over a rectangle of `size`
// device pixels from the painter's origin, or only the white background
// when `shown` is false. It draws no focus or hover marks; the window adds
// those itself.
void RenderChart(QPainter& painter, QSize size, const zelkova::Pedigree& data, bool shown,
                 const ChartLook& look);
void RenderChart(QPainter& painter, QSize size, const zelkova::Pedigree& data, bool shown,
                 const std::string& engFont, const std::string& jpnFont);

// The same on a painter whose unit is one device pixel already, over
// `pixels`, drawing only what meets `visible` (in the chart's pixels; the
// whole chart when empty): the window paints the part it shows of a chart
// larger than itself.
void RenderChartPixels(QPainter& painter, QSize pixels, const zelkova::Pedigree& data,
                       const ChartLook& look, const QRect& visible = QRect());
