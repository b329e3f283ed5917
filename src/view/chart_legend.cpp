/*
 * Works out which boxes of a chart take a sire line's tint and lays out and draws the legend that
 * explains them. ReadChartLines fetches the line numbers from the document and hands them to
 * MakeChartLines, which needs no files. The legend it returns then goes to LegendHeight, to
 * reserve room, and to DrawLegend, to paint. Both go through LayOut, so for the same width and
 * line height the reserved rows and the drawn rows agree.
 */
#include "view/chart_legend.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <algorithm>

#include "database/pedigree_doc.h"
#include "database/sire_lines.h"
#include "shell/sjis.h"
#include "view/chart_fonts.h"
#include "view/chart_geometry.h"
#include "view/chart_render.h"
#include "view/line_palette.h"

namespace chart {
namespace {

// The narrowest cell of the legend, in lines: room for a swatch and a
// name of about sixteen letters.
constexpr int kCellLines = 10;

// Where each part of the legend goes: cells of one width in rows from the
// area's top-left corner, the label in the first, then per entry its
// swatch and its name.
struct LegendLayout {
  QRect label;
  QList<QRect> swatches, names;
  int height = 0;
};

// For width 700 and lines of 20: 700 / 200 gives 3 columns of 233 pixels, a gap of 10 and swatches
// of 15. A width below ten lines still gets one column, as wide as the area.
LegendLayout LayOut(const QList<LegendEntry>& legend, int width, int lineHeight) {
  LegendLayout layout;
  if (legend.isEmpty() || width <= 0 || lineHeight <= 0) return layout;
  const int columns = std::max(1, width / (kCellLines * lineHeight));
  const int cell = width / columns;
  const int gap = lineHeight / 2;
  const int swatch = std::max(1, lineHeight * 3 / 4);
  auto cellAt = [&](qsizetype k) {
    return QRect(int(k % columns) * cell + gap / 2, int(k / columns) * lineHeight, cell - gap, lineHeight);
  };
  layout.label = cellAt(0);
  // The label occupies cell 0, so entry k goes into cell k + 1.
  for (qsizetype k = 0; k < legend.size(); ++k) {
    const QRect both = cellAt(k + 1);
    layout.swatches << QRect(both.left(), both.top() + (lineHeight - swatch) / 2, swatch, swatch);
    layout.names << QRect(both.left() + swatch + gap / 2, both.top(),
                          std::max(0, both.width() - swatch - gap / 2), lineHeight);
  }
  // Rounds the label plus the entries up to whole rows: 5 entries in 3 columns give (5 + 3) / 3 =
  // 2 rows, 6 entries give 3.
  layout.height = int((legend.size() + columns) / columns) * lineHeight;
  return layout;
}

}  // namespace

QString LegendLabel() { return QString::fromUtf8("系統"); }

ChartLines MakeChartLines(const std::vector<int>& lines, const std::vector<zelkova::LineSire>& sires,
                          int lastIndex) {
  ChartLines out;
  // Zero has alpha 0, which the renderer reads as no tint; index 0, the subject, keeps it because
  // the loop starts at 1.
  out.tints.assign(size_t(std::max(lastIndex, 0)) + 1, 0);
  std::vector<bool> present(sires.size(), false);
  for (int a = 1; a <= lastIndex && size_t(a) < lines.size(); ++a) {
    const int line = lines[size_t(a)];
    // A line number outside the list leaves the box untinted instead of indexing past `sires`.
    if (line == zelkova::kNoLine || line < 0 || size_t(line) >= sires.size()) continue;
    // The OR with opaque black sets the alpha to 255, without which the renderer would ignore the
    // tint. The legend below applies the same conversion, so a swatch matches its boxes.
    out.tints[size_t(a)] = ReadableTint(qRgb(0, 0, 0) | sires[size_t(line)].rgb);
    present[size_t(line)] = true;
  }
  for (size_t k = 0; k < sires.size(); ++k)
    if (present[k])
      out.legend << LegendEntry{ReadableTint(qRgb(0, 0, 0) | sires[k].rgb),
                                FromSjis(sires[k].name, SjisText::kFromFiles)};
  return out;
}

ChartLines ReadChartLines(zelkova::CPedigreeDoc& doc, const std::vector<zelkova::LineSire>& sires) {
  const int generations = ShownGenerations(doc.Shown());
  if (sires.empty() || generations == 0) return ChartLines();
  std::vector<int> lines;
  if (!doc.ReadSireLines(doc.Shown(), zelkova::LinePositions(sires), &lines)) return ChartLines();
  return MakeChartLines(lines, sires, LastIndex(generations));
}

int LegendHeight(const QList<LegendEntry>& legend, int width, int lineHeight) {
  return LayOut(legend, width, lineHeight).height;
}

void DrawLegend(QPainter& painter, const QRect& area, const QList<LegendEntry>& legend,
                int lineHeight, const CNameFaces& faces) {
  const LegendLayout layout = LayOut(legend, area.width(), lineHeight);
  if (layout.height == 0) return;
  painter.save();
  painter.translate(area.topLeft());
  painter.fillRect(QRect(0, 0, area.width(), layout.height), Qt::white);
  painter.setPen(Qt::black);
  // The faces fill the middle kLegendTextShare of a line.
  const qreal textTop = lineHeight * (1 - kLegendTextShare) / 2;
  auto text = [&](const QRect& r, const QString& s) {
    painter.save();
    // The clip cuts a long name at its cell; the save and restore around it keep it from cutting
    // the next swatch.
    painter.setClipRect(r);
    DrawRuns(painter, QPointF(r.left(), r.top() + textTop), RunsOf(s), faces, false);
    painter.restore();
  };
  text(layout.label, LegendLabel());
  for (qsizetype k = 0; k < legend.size(); ++k) {
    painter.fillRect(layout.swatches[k], QColor(legend[k].colour));
    painter.setPen(Qt::black);
    // A one-pixel outline runs along the right and bottom edges it is given, so they are drawn in
    // by one to stay on the swatch.
    painter.drawRect(layout.swatches[k].adjusted(0, 0, -1, -1));
    text(layout.names[k], legend[k].name);
  }
  painter.restore();
}

}  // namespace chart
