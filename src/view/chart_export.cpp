/*
 * Composes a chart and the information block below it, and paints the result to an image, an SVG
 * or a PDF page. MakeChartInfo gathers the block's texts from the document; InfoBlockHeight
 * measures the block and RenderBlock draws it, both through CrossColumns and CrossRows, so the
 * space reserved matches the space used. Images and SVG keep the chart's size and grow downwards,
 * while a PDF page is fixed and the chart gets what the block leaves. WriteChartFile has
 * WriteDevice draw into memory, then saves the bytes through QSaveFile.
 */
#include "view/chart_export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "analysis/cross_table.h"
#include "database/pedigree_doc.h"
#include "shell/sjis.h"
#include "view/chart_geometry.h"
#include "view/chart_render.h"
#include "view/chart_subject.h"

namespace chartexport {
namespace {

// Cross lines are laid out in columns of this many line heights, the
// figures starting at the tab stop within a column.
constexpr int kCrossColumnLines = 26;
constexpr int kCrossTabLines = 13;
constexpr int kPdfMarginMm = 10;

int CrossColumns(int width, int lineHeight) {
  // With 20 pixel lines a column takes 520 pixels, so a width of 1200 holds two. A narrower
  // picture still gets one column, and the inner max keeps a zero line height from dividing by
  // zero.
  return std::max(1, width / std::max(1, kCrossColumnLines * lineHeight));
}

int CrossRows(const ChartInfo& info, int width, int lineHeight) {
  const int n = std::max<int>(1, info.crosses.size());  // "クロスなし" takes a row
  const int columns = CrossColumns(width, lineHeight);
  // Rounds up: five crosses in two columns need (5 + 1) / 2 = 3 rows.
  return (n + columns - 1) / columns;
}

QFont BlockFont(const std::string& face, int lineHeight) {
  QFont font(FromSjis(face));
  font.setStyleHint(QFont::SansSerif);
  // Starts at three quarters of the line, 15 pixels for a 20 pixel line, and shrinks until the
  // face's real height fits, since faces differ in height at the same pixel size. It stops at one
  // pixel.
  int px = std::max(1, lineHeight * 3 / 4);
  font.setPixelSize(px);
  while (px > 1 && QFontMetrics(font).height() > lineHeight) font.setPixelSize(--px);
  return font;
}

void DrawLine(QPainter& painter, int x, int y, int width, int lineHeight, const QString& text) {
  painter.drawText(QRect(x, y, width, lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// The block over `width` pixels from the painter's origin.
void RenderBlock(QPainter& painter, const ChartPicture& picture, int width, int lineHeight) {
  const ChartInfo& info = picture.info;
  painter.fillRect(QRect(0, 0, width, InfoBlockHeight(info, width, lineHeight)), Qt::white);
  painter.setPen(Qt::black);
  painter.setFont(BlockFont(picture.jpnFont, lineHeight));
  const int margin = lineHeight / 2;
  int y = margin;
  DrawLine(painter, margin, y, width - 2 * margin, lineHeight, info.title);
  y += lineHeight;
  const int columns = CrossColumns(width, lineHeight);
  const int rows = CrossRows(info, width, lineHeight);
  // The margins come off before the division: 1200 wide with 20 pixel lines gives (1200 - 20) / 2
  // = 590 per column.
  const int columnWidth = (width - 2 * margin) / columns;
  if (info.crosses.isEmpty()) {
    DrawLine(painter, margin, y, columnWidth, lineHeight, QStringLiteral("クロスなし"));
  }
  for (int i = 0; i < info.crosses.size(); ++i) {
    // Columns are filled from top to bottom: with three rows, cross 3 is the first line of the
    // second column. CrossRows returns at least 1, so the divisions are defined.
    const int x = margin + (i / rows) * columnWidth;
    const int top = y + (i % rows) * lineHeight;
    const QString& line = info.crosses[i];
    const int tab = line.indexOf(QLatin1Char('\t'));
    // The part after the tab starts here, 260 pixels in for 20 pixel lines; a column narrower than
    // that leaves it no width.
    const int stop = std::min(columnWidth, kCrossTabLines * lineHeight);
    painter.save();
    // The clip holds a long line inside its own cell, and the restore below lifts it for the next
    // one.
    painter.setClipRect(QRect(x, top, columnWidth, lineHeight));
    DrawLine(painter, x, top, stop, lineHeight, tab < 0 ? line : line.left(tab));
    if (tab >= 0) DrawLine(painter, x + stop, top, columnWidth - stop, lineHeight, line.mid(tab + 1));
    painter.restore();
  }
  // Moves past the full row count even when the last column is shorter, so the date stands below
  // every cross.
  y += rows * lineHeight;
  DrawLine(painter, margin, y, width - 2 * margin, lineHeight, info.date);
}

}  // namespace

std::optional<Format> FormatFromWord(const QString& word) {
  const QString w = word.toLower();
  if (w == QLatin1String("png")) return Format::kPng;
  if (w == QLatin1String("svg")) return Format::kSvg;
  if (w == QLatin1String("pdf")) return Format::kPdf;
  return std::nullopt;
}

std::optional<Format> FormatFromFileName(const QString& fileName) {
  // A name without a dot has an empty suffix and so gives no format.
  return FormatFromWord(QFileInfo(fileName).suffix());
}

ChartInfo MakeChartInfo(zelkova::CPedigreeDoc& doc, const QDate& date) {
  ChartInfo info;
  const chart::Subject subject = chart::SubjectOf(doc);
  QStringList title{FromSjis(subject.name)};
  // A year of 0 and a negative category mean there is nothing to show; leaving the part out keeps
  // the join from adding a gap.
  if (subject.year != 0) title << QString::fromStdString(chart::YearText(subject.year)).trimmed();
  if (subject.category >= 0) title << QString::fromUtf8(chart::CategoryText(subject.category));
  if (subject.planned) title << QStringLiteral("仮想配合");
  info.title = title.join(QStringLiteral("  "));
  // The cross table's list: always five generations, as the chart shows.
  const int16_t generations = doc.m_nGenerations;
  // The generation count is borrowed from the document for this one build and put back below. Do
  // not add a return in between, or the document would keep the chart's count.
  doc.m_nGenerations = zelkova::kChartGenerations;
  doc.ClearCrossList();
  doc.BuildCrossList();
  for (const std::string& line : zelkova::CrossTableLines(doc.m_aCross)) info.crosses << FromSjis(line);
  // The list built here is not left in the document; a caller that needs one must build it again.
  doc.ClearCrossList();
  doc.m_nGenerations = generations;
  info.date = date.toString(QStringLiteral("yyyy年M月d日"));
  return info;
}

// A chart 800 pixels high gets 20 pixel lines; below 480 the minimum of 12 applies.
int InfoLineHeight(int chartHeight) { return std::max(12, chartHeight / 40); }

int InfoBlockHeight(const ChartInfo& info, int width, int lineHeight) {
  // A half line of margin above and below, the title, the crosses, the date.
  return lineHeight * (3 + CrossRows(info, width, lineHeight));
}

QSize PictureSize(const ChartPicture& picture, QSize chartSize) {
  const int line = InfoLineHeight(chartSize.height());
  return QSize(chartSize.width(),
               chartSize.height() + InfoBlockHeight(picture.info, chartSize.width(), line));
}

// The painter needs room for PictureSize of the same chart size; both take the line height from
// InfoLineHeight, so the block ends at the picture's lower edge.
void RenderPicture(QPainter& painter, const ChartPicture& picture, QSize chartSize) {
  painter.save();
  RenderChart(painter, chartSize, picture.data, true, picture.engFont, picture.jpnFont);
  painter.translate(0, chartSize.height());
  RenderBlock(painter, picture, chartSize.width(), InfoLineHeight(chartSize.height()));
  painter.restore();
}

void RenderPage(QPainter& painter, const ChartPicture& picture, QSize pageSize) {
  // The block's lines follow the page, so that they read alike on any paper.
  const int line = std::max(1, pageSize.height() / 48);
  // The block is measured first and the chart takes the remainder. On a page 4800 high the line is
  // 100, and a block with three rows takes 600, leaving 4200. A block taller than the page leaves
  // a chart height of 0, not a negative one.
  const int block = InfoBlockHeight(picture.info, pageSize.width(), line);
  const QSize chartSize(pageSize.width(), std::max(0, pageSize.height() - block));
  painter.save();
  RenderChart(painter, chartSize, picture.data, true, picture.engFont, picture.jpnFont);
  painter.translate(0, chartSize.height());
  RenderBlock(painter, picture, pageSize.width(), line);
  painter.restore();
}

QImage PictureImage(const ChartPicture& picture, QSize chartSize) {
  QImage image(PictureSize(picture, chartSize), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it is cleared before painting.
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderPicture(painter, picture, chartSize);
  // Painting must end before the image is handed out.
  painter.end();
  return image;
}

namespace {

// Draws the file's bytes into `file` (a buffer: the bytes are written to
// disk in one checked write afterwards).
bool WriteDevice(QIODevice& file, Format format, const ChartPicture& picture, QSize chartSize) {
  switch (format) {
    case Format::kPng:
      return PictureImage(picture, chartSize).save(&file, "PNG");
    case Format::kSvg: {
      const QSize size = PictureSize(picture, chartSize);
      QSvgGenerator svg;
      svg.setOutputDevice(&file);
      // The size and the view box are equal, so one chart pixel is one SVG unit. Both must be set
      // before the painter begins.
      svg.setSize(size);
      svg.setViewBox(QRect(QPoint(0, 0), size));
      svg.setTitle(picture.info.title);
      QPainter painter;
      if (!painter.begin(&svg)) return false;
      RenderPicture(painter, picture, chartSize);
      return painter.end();
    }
    case Format::kPdf: {
      QPdfWriter pdf(&file);
      pdf.setTitle(picture.info.title);
      pdf.setCreator(QStringLiteral("ZELKOVA"));
      // The layout must be set before pdf.width() and pdf.height() are read below, as they give
      // the area inside the margins: 277 x 190 mm of the A4 sheet. The page replaces chartSize
      // here.
      pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                    QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm,
                                              kPdfMarginMm),
                                    QPageLayout::Millimeter));
      QPainter painter;
      if (!painter.begin(&pdf)) return false;
      RenderPage(painter, picture, QSize(pdf.width(), pdf.height()));
      return painter.end();
    }
  }
  return false;
}

}  // namespace

// `error` must not be null, as each failure writes its reason there. The size must be positive for
// PDF too, though the page does not use it.
bool WriteChartFile(const QString& path, Format format, const ChartPicture& picture,
                    QSize chartSize, QString* error) {
  if (chartSize.width() <= 0 || chartSize.height() <= 0) {
    *error = QStringLiteral("the size %1 x %2 is not a picture")
                 .arg(chartSize.width())
                 .arg(chartSize.height());
    return false;
  }
  // The whole file is drawn in memory first, so that every failure to
  // write is one failed write of the save file, which then leaves nothing.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!WriteDevice(buffer, format, picture, chartSize)) {
    *error = QStringLiteral("the picture could not be drawn");
    return false;
  }
  buffer.close();
  QSaveFile file(path);
  // Never write into the target itself: a failed write must leave no
  // partial file behind.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = file.errorString();
    return false;
  }
  // Cleared so that a nonzero value afterwards comes from this write; if it stays 0, the file's
  // own error text is used.
  errno = 0;
  // A short write counts as a failure, and the flush brings out errors held back by buffering
  // before the commit.
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    *error = errno ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
    file.cancelWriting();
    return false;
  }
  errno = 0;
  // The commit renames the temporary file over the target, so until it succeeds the old file is
  // still in place.
  if (!file.commit()) {
    *error = errno ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
    return false;
  }
  return true;
}

}  // namespace chartexport
