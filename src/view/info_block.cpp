/*
 * Builds, lays out and draws the information block of a chart. MakeChartInfo turns a pedigree into
 * finished strings, LayOutBlock turns the number of crosses and a line height into rectangles, and
 * RenderBlock calls LayOutBlock itself and paints into the result. The layout needs no painter, so
 * the block's height can be learnt before anything is drawn; it matches the drawing only if both
 * get the same info, width and line height.
 */
#include "view/info_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "analysis/cross_analysis.h"
#include "analysis/inbreeding.h"
#include "database/pedigree.h"
#include "database/pedigree_doc.h"
#include "database/pedigree_index.h"
#include "shell/sjis.h"
#include "view/chart_fonts.h"
#include "view/chart_geometry.h"
#include "view/chart_subject.h"

namespace chartexport {
namespace {

// The share of a line's height that its text takes; the rest keeps the
// lines apart.
constexpr qreal kTextShare = 0.8;
// The widest a cross's name cell grows, in lines, so that its figures stay
// near it on a wide picture.
constexpr int kNameCellLines = 12;

CrossRow RowOf(const zelkova::CCrossEntry& cross) {
  CrossRow row;
  row.name = FromSjis(cross.m_strName, SjisText::kFromFiles);
  // Decided on the stored Shift-JIS bytes, not on the decoded name; DrawCrossRow picks the face by
  // it.
  row.japanese = chart::IsJapaneseName(cross.m_strName);
  // Trimmed, as DrawCrossRow sets years and shares flush right by their measured width and blanks
  // would shift them.
  row.year = QString::fromStdString(
                 zelkova::YearText(uint16_t(cross.m_nYear), zelkova::YearSign::kUnsigned))
                 .trimmed();
  row.share = QString::fromStdString(zelkova::PercentText(cross.m_nBlood)).trimmed() +
              QLatin1Char('%');
  row.pattern = FromSjis(cross.m_strPattern, SjisText::kProgram);
  return row;
}

// The faces of the block and where a line's text stands in its line.
struct BlockFaces {
  chart::CNameFaces faces;
  int lineHeight;
  // A line of 20 pixels gives the faces an area of 16, and AreaTop then leaves 2 pixels above and
  // 2 below.
  BlockFaces(const std::string& eng, const std::string& jpn, int line, const QPaintDevice* device)
      : faces(eng, jpn, line * kTextShare, device), lineHeight(line) {}
  qreal AreaTop(const QRect& row) const { return row.top() + lineHeight * (1 - kTextShare) / 2; }
  // A face's baseline counts from the top of the text area, not from the top of the row.
  qreal Baseline(const QRect& row, const chart::SizedFace& face) const {
    return AreaTop(row) + face.baseline;
  }
  qreal Advance(const QFont& font, const QString& text) const {
    // Measured for the device the faces were made for, so that widths on a printer are in the
    // printer's own pixels.
    return QFontMetricsF(font, faces.Device()).horizontalAdvance(text);
  }
};

// Draws `text` in `face` from `x` on the line `row`, cut to `clip`;
// returns where the text ends.
qreal DrawPart(QPainter& painter, const BlockFaces& f, const QRect& row, qreal x,
               const chart::SizedFace& face, const QString& text, const QFont& font) {
  // Sets no clip of its own: a caller whose text may outgrow its cell sets one first.
  painter.setFont(font);
  painter.drawText(QPointF(x, f.Baseline(row, face)), text);
  return x + f.Advance(font, text);
}

// Four cells from left to right: name, year, share and pattern, half a line apart. Year and share
// have fixed widths taken from sample texts, and the pattern's width is one for the column, so the
// figures of all its rows line up.
void DrawCrossRow(QPainter& painter, const BlockFaces& f, const QRect& row, const CrossRow& cross,
                  qreal patternWidth, QList<QRectF>* clips) {
  const chart::SizedFace& figures = f.faces.Face(false, false);
  const qreal gap = f.lineHeight / 2.0;
  const qreal yearWidth = f.Advance(figures.font, QStringLiteral("0000"));
  const qreal shareWidth = f.Advance(figures.font, QStringLiteral("100.00%"));
  // The name gets what the other cells and three gaps leave, but at least one line height and at
  // most twelve. With lines of 20 pixels that is 20 to 240, and on a very narrow row the floor
  // pushes the later cells past the row's end.
  const qreal nameWidth = std::clamp<qreal>(
      row.width() - 3 * gap - yearWidth - shareWidth - patternWidth, f.lineHeight,
      kNameCellLines * f.lineHeight);
  const QRectF nameCell(row.left(), row.top(), nameWidth, row.height());
  const qreal yearRight = nameCell.right() + gap + yearWidth;
  const qreal shareRight = yearRight + gap + shareWidth;
  // QRect::right() is the last pixel inside, hence the + 1 for the edge. The maximum keeps the
  // cell's width from turning negative when the cells before it already fill the row.
  const QRectF patternCell(QPointF(shareRight + gap, row.top()),
                           QPointF(std::max<qreal>(row.right() + 1, shareRight + gap), row.bottom() + 1));

  const chart::SizedFace& face = f.faces.Face(cross.japanese, false);
  const chart::FittedText name = chart::FitText(cross.name, face, nameCell.width(), f.faces.Device());
  // Saved and restored around the name alone, so that its clip does not cut the figures drawn
  // next.
  painter.save();
  painter.setClipRect(nameCell);
  DrawPart(painter, f, row, nameCell.left(), face, name.text, name.font);
  painter.restore();
  DrawPart(painter, f, row, yearRight - f.Advance(figures.font, cross.year), figures, cross.year,
           figures.font);
  DrawPart(painter, f, row, shareRight - f.Advance(figures.font, cross.share), figures,
           cross.share, figures.font);
  painter.save();
  painter.setClipRect(patternCell);
  DrawPart(painter, f, row, patternCell.left(), figures, cross.pattern, figures.font);
  painter.restore();
  // Reports the two clipped cells to a caller that asked for them; year and share are drawn
  // without a clip.
  if (clips) *clips << nameCell << patternCell;
}

void DrawColumn(QPainter& painter, const BlockFaces& f, const QList<QRect>& rows,
                const QList<CrossRow>& crosses, QList<QRectF>* clips) {
  const chart::SizedFace& figures = f.faces.Face(false, false);
  const chart::SizedFace& japanese = f.faces.Face(true, false);
  // LayOutBlock gives even an empty list one row, which holds this text.
  if (crosses.isEmpty()) {
    if (!rows.isEmpty())
      DrawPart(painter, f, rows.first(), rows.first().left(), japanese, NoCrossText(),
               japanese.font);
    return;
  }
  // One pattern width for the column, so that its figures line up.
  qreal patternWidth = f.Advance(figures.font, QStringLiteral("3X3"));
  for (const CrossRow& cross : crosses)
    patternWidth = std::max(patternWidth, f.Advance(figures.font, cross.pattern));
  // One long pattern may take at most a third of the row, 100 pixels of 300, so that names keep
  // their room; what is longer is cut by the clip in DrawCrossRow.
  if (!rows.isEmpty()) patternWidth = std::min<qreal>(patternWidth, rows.first().width() / 3.0);
  for (int i = 0; i < crosses.size() && i < rows.size(); ++i)
    DrawCrossRow(painter, f, rows[i], crosses[i], patternWidth, clips);
}

}  // namespace

ChartInfo MakeChartInfo(const zelkova::Pedigree& pedigree, const QDate& date) {
  ChartInfo info;
  const chart::Subject subject = chart::SubjectOf(pedigree);
  info.name = FromSjis(subject.name, SjisText::kFromFiles);
  if (subject.year != 0)
    info.year = QString::fromStdString(chart::YearText(subject.year)).trimmed();
  if (subject.category >= 0) info.category = QString::fromUtf8(chart::CategoryText(subject.category));
  // SubjectOf gives a planned foal no category, so this never overwrites one set by the line
  // before.
  if (subject.planned) info.category = QStringLiteral("仮想配合");
  // Absent parts are left out, so the title never holds a double gap or ends in blanks because of
  // them.
  QStringList title{info.name};
  if (!info.year.isEmpty()) title << info.year;
  if (!info.category.isEmpty()) title << info.category;
  info.title = title.join(QStringLiteral("  "));
  // The cross table's list: always five generations, as the chart shows.
  for (const auto& cross : zelkova::CrossesOf(pedigree, zelkova::kChartGenerations))
    (cross->m_nMale ? info.males : info.females) << RowOf(*cross);
  info.coefficient = FromSjis(
      zelkova::CoefficientLine(zelkova::CoefficientOf(pedigree, zelkova::kChartGenerations),
                               zelkova::kChartGenerations),
      SjisText::kProgram);
  info.date = date.toString(QStringLiteral("yyyy年M月d日"));
  return info;
}

QString MalesLabel() { return QStringLiteral("牡馬のクロス"); }
QString FemalesLabel() { return QStringLiteral("牝馬のクロス"); }
QString NoCrossText() { return QStringLiteral("なし"); }

// Stacks the parts from the top, with half a line as margin. Width 400 and lines of 20 give a
// margin of 10, an inner width of 380 and columns of 190. Without crosses or legend the heading
// stands at 10, the labels at 40, the rows at 60, the coefficient at 90 and the date at 110, for a
// height of 140.
BlockLayout LayOutBlock(const ChartInfo& info, int width, int lineHeight) {
  BlockLayout layout;
  const int line = std::max(1, lineHeight);
  const int half = line / 2;
  const int inner = std::max(1, width - 2 * half);
  const int column = inner / 2;
  int y = half;
  layout.heading = QRect(half, y, inner, line);
  y += line + half;
  layout.maleLabel = QRect(half, y, column, line);
  // Takes the rest rather than a second `column`, so that the odd pixel of an uneven width is not
  // lost.
  layout.femaleLabel = QRect(half + column, y, inner - column, line);
  y += line;
  // The longer column sets the height of both: three males and one female take three rows.
  const int rows = std::max<int>({1, int(info.males.size()), int(info.females.size())});
  // Half a line narrower than the column, which keeps the male patterns apart from the female
  // names.
  for (int i = 0; i < std::max<int>(1, info.males.size()); ++i)
    layout.maleRows << QRect(half, y + i * line, column - half, line);
  for (int i = 0; i < std::max<int>(1, info.females.size()); ++i)
    layout.femaleRows << QRect(half + column, y + i * line, inner - column, line);
  y += rows * line + half;
  // A legend without height takes no gap either, and layout.lines stays empty, which RenderBlock
  // tests before drawing it.
  if (const int legend = chart::LegendHeight(info.lines, inner, line); legend > 0) {
    layout.lines = QRect(half, y, inner, legend);
    y += legend + half;
  }
  layout.coefficient = QRect(half, y, inner, line);
  y += line;
  layout.date = QRect(half, y, inner, line);
  y += line + half;
  layout.height = y;
  return layout;
}

// Draws from the painter's origin, so the caller moves the painter to where the block belongs.
// Pen, font and clip are as before on return.
void RenderBlock(QPainter& painter, const ChartInfo& info, int width, int lineHeight,
                 const std::string& engFont, const std::string& jpnFont, QList<QRectF>* clips) {
  const BlockLayout layout = LayOutBlock(info, width, lineHeight);
  painter.save();
  painter.fillRect(QRect(0, 0, width, layout.height), Qt::white);
  painter.setPen(Qt::black);
  // The same floor of 1 as in LayOutBlock, so that text and rectangles agree for a line height of
  // zero or less.
  const BlockFaces f(engFont, jpnFont, std::max(1, lineHeight), painter.device());
  const chart::SizedFace& japanese = f.faces.Face(true, false);

  // The heading in bold: Latin letters and figures in the Latin face, the
  // rest in the Japanese face, on one baseline.
  painter.save();
  painter.setClipRect(layout.heading);
  chart::DrawRuns(painter, QPointF(layout.heading.left(), f.AreaTop(layout.heading)),
                  chart::RunsOf(info.title), f.faces, true);
  painter.restore();
  if (clips) *clips << QRectF(layout.heading);

  DrawPart(painter, f, layout.maleLabel, layout.maleLabel.left(), japanese, MalesLabel(),
           japanese.font);
  DrawPart(painter, f, layout.femaleLabel, layout.femaleLabel.left(), japanese, FemalesLabel(),
           japanese.font);
  DrawColumn(painter, f, layout.maleRows, info.males, clips);
  DrawColumn(painter, f, layout.femaleRows, info.females, clips);
  if (!layout.lines.isEmpty()) {
    chart::DrawLegend(painter, layout.lines, info.lines, f.lineHeight, f.faces);
    if (clips) *clips << QRectF(layout.lines);
  }
  DrawPart(painter, f, layout.coefficient, layout.coefficient.left(), japanese, info.coefficient,
           japanese.font);
  const qreal dateWidth = f.Advance(japanese.font, info.date);
  // Flush right: left plus width is the true edge, while QRect::right() would be one pixel short.
  DrawPart(painter, f, layout.date, layout.date.left() + layout.date.width() - dateWidth, japanese,
           info.date, japanese.font);
  painter.restore();
}

}  // namespace chartexport
