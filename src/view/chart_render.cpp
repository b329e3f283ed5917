/*
 * Paints the pedigree chart with a QPainter, in device pixels. RenderChart converts the size to
 * device pixels and passes it to RenderChartPixels, which a caller can also use directly to paint
 * only a visible part. The painting order matters, since later layers cover earlier ones: the
 * coloured bands, the names and years, the connecting lines, and last the subject's shadow, box
 * and label. Positions come from the chart geometry in chart units and are converted to pixels
 * here, so the drawing scales with the given size.
 */
#include "view/chart_render.h"

#include <QFontMetricsF>
#include <QtMath>
#include <QPainter>
#include <algorithm>

#include "database/pedigree.h"
#include "database/pedigree_index.h"
#include "shell/sjis.h"
#include "view/chart_geometry.h"
#include "view/device_pixels.h"
#include "view/name_fit.h"

namespace {

const QColor kSireColour(166, 202, 240);
const QColor kDamColour(255, 251, 240);
const QColor kDuplicateColour(128, 0, 0);
const QColor kLineColour(0, 0, 255);

// The chart's right and bottom edges lie outside the rectangle, so the differences are the width
// and height QRect expects: left 10 and right 20 give 10 pixels, the last of them 19.
QRect ToQRect(const chart::Rect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Text on an opaque ground as tall as a name box, from `origin` on the
// baseline; returns its width.
qreal DrawOpaqueText(QPainter& painter, const chart::CNameFit& fit, QPoint topLeft,
                     const QString& text, const chart::SizedFace& face, const QColor& back) {
  // An unknown year arrives as empty text and leaves the band untouched.
  if (text.isEmpty()) return 0;
  // Measured for the painter's device, as the same font may come out at another width on a printer
  // than on screen.
  const qreal width = QFontMetricsF(face.font, painter.device()).horizontalAdvance(text);
  painter.fillRect(QRectF(topLeft, QSizeF(width, fit.BoxHeight())), back);
  painter.setFont(face.font);
  painter.drawText(fit.Origin(topLeft, face), text);
  return width;
}

QPen LinePen(chart::Pen pen, int height, int generations) {
  QPen result(kLineColour);
  // With a flat cap a line ends at its end point; a square cap would carry the thick line half its
  // width further.
  result.setCapStyle(Qt::FlatCap);
  switch (pen) {
    case chart::Pen::kSolidThick:
      // Only the thick line grows with the chart's height; the other pens stay one device pixel
      // wide.
      result.setWidth(chart::LinePixelWidth(chart::kThickLine, height, generations));
      return result;
    case chart::Pen::kSolid: result.setStyle(Qt::SolidLine); break;
    case chart::Pen::kDot: result.setStyle(Qt::DotLine); break;
    case chart::Pen::kDashDotDot: result.setStyle(Qt::DashDotDotLine); break;
  }
  result.setWidth(1);
  result.setCosmetic(true);
  return result;
}

// The band colour of index `a`: its sire line's tint, else the sire's or
// the dam's colour.
QColor BandColour(const ChartLook& look, int a) {
  // The size is checked first because the tints may be shorter than the chart, or empty when no
  // sire lines are used.
  if (size_t(a) < look.tints.size() && qAlpha(look.tints[size_t(a)]) != 0)
    return QColor(look.tints[size_t(a)]);
  return zelkova::IsSire(a) ? kSireColour : kDamColour;
}

}  // namespace

int ShownGenerations(const zelkova::Pedigree& data) {
  // Besides the generation count, the entries themselves must reach index 62, the last of five
  // generations; otherwise nothing is drawn.
  if (data.m_nGenerations < chart::kFewestGenerations ||
      data.Size() <= size_t(chart::LastIndex(chart::kFewestGenerations)))
    return 0;
  return std::min(data.m_nGenerations, chart::kMostGenerations);
}

void RenderChartPixels(QPainter& painter, QSize size, const zelkova::Pedigree& d,
                       const ChartLook& look, const QRect& visible) {
  const int w = size.width();
  const int h = size.height();
  const QRect area = visible.isEmpty() ? QRect(QPoint(0, 0), size) : visible;
  painter.fillRect(area & QRect(QPoint(0, 0), size), Qt::white);
  const int g = ShownGenerations(d);
  // Leaves after the white ground is painted, so a pedigree that cannot be drawn shows as a blank
  // area. It comes before the save, which therefore stays paired with the restore at the end.
  if (w <= 0 || h <= 0 || g == 0) return;
  painter.save();
  auto device = [w, h, g](const chart::Rect& r) { return ToQRect(chart::ToDevice(r, w, h, g)); };
  auto point = [w, h, g](chart::Point p) {
    return QPoint(chart::ToDeviceX(p.x, w, g), chart::ToDeviceY(p.y, h, g));
  };

  for (int c = 0; c < g; ++c) {
    for (int k = 0; k < (2 << c); ++k) {
      // Column c holds generation c + 1, whose first index is 2^(c + 1) - 1: column 1, band 2 is
      // index 4 - 1 + 2 = 5.
      const QRect band = device(chart::Band(c, k, g));
      if (band.intersects(area)) painter.fillRect(band, BandColour(look, (2 << c) - 1 + k));
    }
  }

  const chart::CNameFit fit(size, painter.device(), look.engFont, look.jpnFont, g);
  const chart::SizedFace& figures = fit.Faces().Face(false, false);
  for (int a = 1; a <= chart::LastIndex(g); ++a) {
    // A name and its year lie within the ancestor's band.
    const int generation = zelkova::GenerationOfIndex(a);
    // Tests the whole band, not just the name box, so that a year below a name outside the visible
    // part is still drawn.
    if (!device(chart::Band(generation - 1, chart::BandOf(a), g)).intersects(area)) continue;
    const QColor back = BandColour(look, a);
    // In a chart of five generations a band of generation 4 is 2048 / 16 = 128 units high, which
    // leaves 32 below the centred name, too little for a line of 64. Generation 3 has 96.
    if (generation <= 3) {
      painter.setPen(Qt::black);
      DrawOpaqueText(painter, fit, point(chart::YearOrigin(a, g)),
                     QString::fromStdString(chart::YearText(d.Year(a))), figures, back);
    }
    const bool duplicate = d.DupGroup(a) != 0;
    const chart::CNameFit::Placed name = fit.Place(a, d.Name(a), duplicate);
    painter.setPen(duplicate ? kDuplicateColour : QColor(Qt::black));
    painter.fillRect(name.box, back);
    // Keeps a name from running over its box; the clip must be off again before the next
    // ancestor's year, which lies outside this box.
    painter.setClipRect(name.box);
    painter.setFont(name.text.font);
    painter.drawText(name.origin, name.text.text);
    painter.setClipping(false);
  }

  // The subject's label, never bold: Latin letters and figures in the
  // Latin face, kana and kanji in the Japanese face.
  const QList<chart::TextRun> label = chart::RunsOf(
      FromSjis(d.Name(0), SjisText::kFromFiles) + QLatin1Char(' ') +
      QString::fromStdString(chart::YearText(d.Year(0))));
  // Measured before the box is drawn, since the box and its shadow take their width from the
  // label.
  const qreal subjectWidth = chart::RunsWidth(label, fit.Faces(), false);

  for (const chart::Line& line : chart::Lines(g)) {
    // A line covers its start point but not its end point.
    const QPoint from = point(line.from);
    QPoint to = point(line.to);
    // A line from x = 0 to x = 400 therefore stops at 399, and a line starting at 400 does not
    // overlap it.
    if (to.x() > from.x()) to.rx() -= 1;
    if (to.y() > from.y()) to.ry() -= 1;
    // A straight line has almost no extent across its direction, so the test rectangle is widened
    // by the thick pen's width. Without that, a line just outside the visible part would lose the
    // edge that reaches into it.
    const int reach = chart::LinePixelWidth(chart::kThickLine, h, g) + 1;
    if (!QRect(from, to).adjusted(-reach, -reach, reach, reach).intersects(area)) continue;
    painter.setPen(LinePen(line.pen, h, g));
    painter.drawLine(from, to);
  }

  // The label is measured in pixels but the box is laid out in chart units, so the width is
  // converted there and `device` brings it back.
  const int textWidth = chart::ToChartX(qCeil(subjectWidth), w, g);
  painter.fillRect(device(chart::SubjectShadow(textWidth, g)), Qt::black);
  const QRect box = device(chart::SubjectBox(textWidth, g));
  painter.fillRect(box, Qt::white);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.setPen(Qt::black);
  const QPoint labelAt = point(chart::SubjectTextOrigin(g));
  painter.fillRect(QRectF(labelAt, QSizeF(subjectWidth, fit.BoxHeight())), Qt::white);
  chart::DrawRuns(painter, fit.AreaTopLeft(labelAt), label, fit.Faces(), false);
  painter.restore();
}

void RenderChart(QPainter& painter, QSize size, const zelkova::Pedigree& data, bool shown,
                 const ChartLook& look) {
  // The chart is laid out on the device's own pixels: at a ratio of 2 the
  // fonts, the level-0 line and every box come out twice as many pixels
  // as at 1, while a width-1 line stays one device pixel.
  const CDevicePixels pixels(painter, size);
  if (!shown) {
    painter.fillRect(QRect(QPoint(0, 0), pixels.Size()), Qt::white);
    return;
  }
  RenderChartPixels(painter, pixels.Size(), data, look);
}

void RenderChart(QPainter& painter, QSize size, const zelkova::Pedigree& data, bool shown,
                 const std::string& engFont, const std::string& jpnFont) {
  // Without tints every band keeps the sire's or the dam's colour.
  RenderChart(painter, size, data, shown, ChartLook{engFont, jpnFont, {}});
}
