#include "view/chart_render.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "database/pedigree_doc.h"
#include "shell/sjis.h"
#include "view/chart_geometry.h"
#include "view/device_pixels.h"

namespace {

const QColor kSireColour(166, 202, 240);
const QColor kDamColour(255, 251, 240);
const QColor kDuplicateColour(128, 0, 0);
const QColor kLineColour(0, 0, 255);

QRect ToQRect(const chart::Rect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The chart's four fonts: 0 English, 1 Japanese, 2 and 3 the same in bold.
// `cellHeight` is the height of a character cell (ascent plus descent); the
// pixel size is the largest whose line height fits in it.
struct ChartFonts {
  QFont font[4];
  ChartFonts(const std::string& eng, const std::string& jpn, int cellHeight) {
    for (int i = 0; i < 4; ++i) {
      QFont& f = font[i];
      f.setFamily(FromSjis(i % 2 ? jpn : eng));
      f.setStyleHint(QFont::SansSerif);
      f.setWeight(i >= 2 ? QFont::Bold : QFont::Normal);
      f.setItalic(false);
      f.setUnderline(false);
      f.setStrikeOut(false);
      FitCell(f, cellHeight);
    }
  }

  static void FitCell(QFont& f, int cellHeight) {
    f.setPixelSize(cellHeight);
    const int height = QFontMetrics(f).height();
    if (height <= cellHeight) return;
    int px = std::max(1, cellHeight * cellHeight / height);
    f.setPixelSize(px);
    while (px > 1 && QFontMetrics(f).height() > cellHeight) f.setPixelSize(--px);
  }
};

// Text with its top-left corner at `origin`, over an opaque background.
void DrawOpaqueText(QPainter& painter, QPoint origin, const QString& text, const QColor& back) {
  if (text.isEmpty()) return;
  const QFontMetrics metrics(painter.font());
  const QRect extent(origin, QSize(metrics.horizontalAdvance(text), metrics.height()));
  painter.fillRect(extent, back);
  painter.drawText(extent, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   text);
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
void RenderChartPixels(QPainter& painter, QSize size, const zelkova::PedigreeData& d, bool shown,
                       const std::string& engFont, const std::string& jpnFont) {
  const int w = size.width();
  const int h = size.height();
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  if (!shown || w <= 0 || h <= 0) return;
  if (d.m_aName.size() <= chart::kLastIndex || d.m_aYear.size() <= chart::kLastIndex ||
      d.m_aDupGroup.size() <= chart::kLastIndex) {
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

  const ChartFonts fonts(engFont, jpnFont, chart::FontPixelHeight(h));
  for (int a = 1; a <= chart::kLastIndex; ++a) {
    const QColor& back = zelkova::IsSire(a) ? kSireColour : kDamColour;
    if (zelkova::GenerationOfIndex(a) <= 3) {
      painter.setPen(Qt::black);
      painter.setFont(fonts.font[0]);
      DrawOpaqueText(painter, point(chart::YearOrigin(a)),
                     QString::fromStdString(chart::YearText(d.m_aYear[a])), back);
    }
    const bool duplicate = d.m_aDupGroup[a] != 0;
    const int fontIndex = (chart::IsJapaneseName(d.m_aName[a]) ? 1 : 0) + (duplicate ? 2 : 0);
    painter.setFont(fonts.font[fontIndex]);
    painter.setPen(duplicate ? kDuplicateColour : QColor(Qt::black));
    const QRect box = device(chart::NameBox(a));
    painter.fillRect(box, back);
    painter.setClipRect(box);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     FromSjis(d.m_aName[a], SjisText::kFromFiles));
    painter.setClipping(false);
  }

  const std::string& subject = d.m_aName[0];
  const QFont& subjectFont = fonts.font[chart::IsJapaneseName(subject) ? 1 : 0];
  const QString subjectText =
      FromSjis(subject, SjisText::kFromFiles) + QLatin1Char(' ') + QString::fromStdString(chart::YearText(d.m_aYear[0]));

  for (const chart::Line& line : chart::Lines()) {
    painter.setPen(LinePen(line.pen, h));
    // A line covers its start point but not its end point.
    const QPoint from = point(line.from);
    QPoint to = point(line.to);
    if (to.x() > from.x()) to.rx() -= 1;
    if (to.y() > from.y()) to.ry() -= 1;
    painter.drawLine(from, to);
  }

  painter.setFont(subjectFont);
  const int textWidth = chart::ToChartX(QFontMetrics(subjectFont).horizontalAdvance(subjectText), w);
  painter.fillRect(device(chart::SubjectShadow(textWidth)), Qt::black);
  const QRect box = device(chart::SubjectBox(textWidth));
  painter.fillRect(box, Qt::white);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.setPen(Qt::black);
  DrawOpaqueText(painter, point(chart::kSubjectTextOrigin), subjectText, Qt::white);
  painter.restore();
}

}  // namespace

void RenderChart(QPainter& painter, QSize size, const zelkova::PedigreeData& data, bool shown,
                 const std::string& engFont, const std::string& jpnFont) {
  // The chart is laid out on the device's own pixels: at a ratio of 2 the
  // fonts, the level-0 line and every box come out twice as many pixels
  // as at 1, while a width-1 line stays one device pixel.
  const CDevicePixels pixels(painter, size);
  RenderChartPixels(painter, pixels.Size(), data, shown, engFont, jpnFont);
}
