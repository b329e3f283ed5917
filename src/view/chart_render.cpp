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

QRect ToQRect(const chart::Rect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Text on an opaque ground as tall as a name box, from `origin` on the
// baseline; returns its width.
qreal DrawOpaqueText(QPainter& painter, const chart::CNameFit& fit, QPoint topLeft,
                     const QString& text, const chart::SizedFace& face, const QColor& back) {
  if (text.isEmpty()) return 0;
  const qreal width = QFontMetricsF(face.font, painter.device()).horizontalAdvance(text);
  painter.fillRect(QRectF(topLeft, QSizeF(width, fit.BoxHeight())), back);
  painter.setFont(face.font);
  painter.drawText(fit.Origin(topLeft, face), text);
  return width;
}

QPen LinePen(chart::Pen pen, int height) {
  QPen result(kLineColour);
  result.setCapStyle(Qt::FlatCap);
  switch (pen) {
    case chart::Pen::kSolidThick:
      result.setWidth(chart::LinePixelWidth(chart::kThickLine, height));
      return result;
    case chart::Pen::kSolid: result.setStyle(Qt::SolidLine); break;
    case chart::Pen::kDot: result.setStyle(Qt::DotLine); break;
    case chart::Pen::kDashDotDot: result.setStyle(Qt::DashDotDotLine); break;
  }
  result.setWidth(1);
  result.setCosmetic(true);
  return result;
}

// The chart on a painter whose unit is one device pixel.
void RenderChartPixels(QPainter& painter, QSize size, const zelkova::Pedigree& d, bool shown,
                       const std::string& engFont, const std::string& jpnFont) {
  const int w = size.width();
  const int h = size.height();
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  if (!shown || w <= 0 || h <= 0) return;
  if (d.Size() <= chart::kLastIndex) {
    return;  // not a five-generation pedigree: nothing sensible to draw
  }
  painter.save();
  auto device = [w, h](const chart::Rect& r) { return ToQRect(chart::ToDevice(r, w, h)); };
  auto point = [w, h](chart::Point p) {
    return QPoint(chart::ToDeviceX(p.x, w), chart::ToDeviceY(p.y, h));
  };

  for (int c = 0; c < chart::kColumns; ++c) {
    for (int k = 0; k < (2 << c); ++k) {
      painter.fillRect(device(chart::Band(c, k)), k % 2 == 0 ? kSireColour : kDamColour);
    }
  }

  const chart::CNameFit fit(size, painter.device(), engFont, jpnFont);
  const chart::SizedFace& figures = fit.Faces().Face(false, false);
  for (int a = 1; a <= chart::kLastIndex; ++a) {
    const QColor& back = zelkova::IsSire(a) ? kSireColour : kDamColour;
    if (zelkova::GenerationOfIndex(a) <= 3) {
      painter.setPen(Qt::black);
      DrawOpaqueText(painter, fit, point(chart::YearOrigin(a)),
                     QString::fromStdString(chart::YearText(d.Year(a))), figures, back);
    }
    const bool duplicate = d.DupGroup(a) != 0;
    const chart::CNameFit::Placed name = fit.Place(a, d.Name(a), duplicate);
    painter.setPen(duplicate ? kDuplicateColour : QColor(Qt::black));
    painter.fillRect(name.box, back);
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
  const qreal subjectWidth = chart::RunsWidth(label, fit.Faces(), false);

  for (const chart::Line& line : chart::Lines()) {
    painter.setPen(LinePen(line.pen, h));
    // A line covers its start point but not its end point.
    const QPoint from = point(line.from);
    QPoint to = point(line.to);
    if (to.x() > from.x()) to.rx() -= 1;
    if (to.y() > from.y()) to.ry() -= 1;
    painter.drawLine(from, to);
  }

  const int textWidth = chart::ToChartX(qCeil(subjectWidth), w);
  painter.fillRect(device(chart::SubjectShadow(textWidth)), Qt::black);
  const QRect box = device(chart::SubjectBox(textWidth));
  painter.fillRect(box, Qt::white);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.setPen(Qt::black);
  const QPoint labelAt = point(chart::kSubjectTextOrigin);
  painter.fillRect(QRectF(labelAt, QSizeF(subjectWidth, fit.BoxHeight())), Qt::white);
  chart::DrawRuns(painter, fit.AreaTopLeft(labelAt), label, fit.Faces(), false);
  painter.restore();
}

}  // namespace

void RenderChart(QPainter& painter, QSize size, const zelkova::Pedigree& data, bool shown,
                 const std::string& engFont, const std::string& jpnFont) {
  // The chart is laid out on the device's own pixels: at a ratio of 2 the
  // fonts, the level-0 line and every box come out twice as many pixels
  // as at 1, while a width-1 line stays one device pixel.
  const CDevicePixels pixels(painter, size);
  RenderChartPixels(painter, pixels.Size(), data, shown, engFont, jpnFont);
}
