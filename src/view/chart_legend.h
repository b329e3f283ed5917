// The sire lines (系統) a chart shows: the tint of every box whose male line
// reaches a line sire of the list, and the legend of the lines present:
// "系統" and, for each line in the list's order, a swatch of its tint and
// the line sire's name (cut to its cell), laid out in rows. The window
// shows the legend below the chart; paper and files in the information
// block.
#pragma once

#include <QList>
#include <QRect>
#include <QRgb>
#include <QString>
#include <vector>

#include "settings/line_sires.h"

class QPainter;

namespace zelkova {
class CPedigreeDoc;
}

namespace chart {

class CNameFaces;

struct LegendEntry {
  QRgb colour = 0;
  QString name;
  bool operator==(const LegendEntry&) const = default;
};

struct ChartLines {
  std::vector<QRgb> tints;   // by index, alpha 0 where no line applies (ChartLook)
  QList<LegendEntry> legend;  // the lines present, in the list's order
};

// The tints and legend of a chart of `lastIndex` boxes from each index's
// line (NearestLineSires) and the list; the subject's box is never tinted.
// A colour too dark for the names is drawn lighter (ReadableTint).
ChartLines MakeChartLines(const std::vector<int>& lines, const std::vector<zelkova::LineSire>& sires,
                          int lastIndex);
// Those of the chart of the pedigree the document shows, its lines read
// now; none for an empty list, or when the record files cannot be opened
// (the document has said so).
ChartLines ReadChartLines(zelkova::CPedigreeDoc& doc, const std::vector<zelkova::LineSire>& sires);

// The share of a legend line its text takes: the faces of a legend are
// made for text areas of this share of the line's height.
inline constexpr double kLegendTextShare = 0.8;

// The legend's height across `width` pixels in lines of `lineHeight`
// (none: 0): the label and the entries in cells of one width, at least ten
// lines wide, as many to a row as go.
int LegendHeight(const QList<LegendEntry>& legend, int width, int lineHeight);
// Draws the legend over `area`, white behind it, in lines of `lineHeight`.
void DrawLegend(QPainter& painter, const QRect& area, const QList<LegendEntry>& legend,
                int lineHeight, const CNameFaces& faces);
// The label before the entries.
QString LegendLabel();

}  // namespace chart
