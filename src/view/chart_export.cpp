/*
 * Draws a pedigree chart with its block of information below it, to a painter or as the bytes of a
 * PNG, JPEG, SVG or PDF file. WriteChartFile has ChartFileBytes make the whole file in memory,
 * then saves it. Images and SVG go through RenderPicture at a size that ReadableChartSize may
 * enlarge; PDF goes through RenderPages, which fits charts to the page instead and may split one
 * into parts. Measuring and drawing must use the same width and line height, since the block's
 * height follows from both.
 */
#include "view/chart_export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <functional>
#include <cerrno>
#include <cstring>

#include "database/pedigree_doc.h"
#include "resources/dialog_fonts.h"
#include "shell/font_setup.h"
#include "shell/sjis.h"
#include "view/chart_fonts.h"
#include "view/chart_geometry.h"
#include "view/chart_pages.h"
#include "view/chart_render.h"
#include "view/chart_size.h"
#include "view/pdf_text.h"
#include "view/svg_fixup.h"

namespace chartexport {
namespace {

constexpr int kJpegQuality = 92;
// Pixels per inch of the SVG files: the CSS pixel.
constexpr int kSvgResolution = 96;
constexpr int kLongestExtension = 5;

// The name boxes of a chart of `generations` on `chartSize` pixels.
void AddNameBoxes(QSize chartSize, int generations, QList<QRectF>* clips) {
  if (!clips || generations == 0) return;
  for (int a = 1; a <= chart::LastIndex(generations); ++a) {
    const chart::Rect r = chart::ToDevice(chart::NameBox(a, generations), chartSize.width(),
                                          chartSize.height(), generations);
    *clips << QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
}

int BlockHeight(const ChartInfo& info, int width, int lineHeight) {
  return LayOutBlock(info, width, lineHeight).height;
}

ChartLook LookOf(const ChartPicture& picture) {
  return ChartLook{picture.engFont, picture.jpnFont, picture.tints};
}

// The line naming a part, across `width` from the painter's origin.
void DrawPartLine(QPainter& painter, const QString& text, int width, int lineHeight,
                  const ChartPicture& picture) {
  // Faces of 0.8 of the line, drawn 0.1 down: a line of 20 pixels gets 16-pixel faces at y = 2.
  const chart::CNameFaces faces(picture.engFont, picture.jpnFont, lineHeight * 0.8,
                                painter.device());
  painter.save();
  painter.fillRect(QRect(0, 0, width, lineHeight), Qt::white);
  // Keeps a long name from running beyond its line.
  painter.setClipRect(QRect(0, 0, width, lineHeight));
  painter.setPen(Qt::black);
  chart::DrawRuns(painter, QPointF(0, lineHeight * 0.1), chart::RunsOf(text), faces, true);
  painter.restore();
}

}  // namespace

std::optional<Format> FormatFromWord(const QString& word) {
  const QString w = word.toLower();
  if (w == QLatin1String("png")) return Format::kPng;
  if (w == QLatin1String("jpg") || w == QLatin1String("jpeg")) return Format::kJpeg;
  if (w == QLatin1String("svg")) return Format::kSvg;
  if (w == QLatin1String("pdf")) return Format::kPdf;
  return std::nullopt;
}

// Only the last component counts, so dots in folder names do not matter. A leading dot is part of
// the name (".png" has no extension), and so is a suffix over five characters or with anything but
// ASCII letters and digits: "a.backup" has none, "a.tar.gz" has "gz".
QString FileExtension(const QString& fileName) {
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot <= 0) return QString();
  const QString extension = name.mid(dot + 1);
  if (extension.isEmpty() || extension.size() > kLongestExtension) return QString();
  for (QChar c : extension)
    if (c.unicode() > 0x7F || !c.isLetterOrNumber()) return QString();
  return extension;
}

std::optional<Format> FormatFromFileName(const QString& fileName) {
  const QString extension = FileExtension(fileName);
  if (extension.isEmpty()) return std::nullopt;
  return FormatFromWord(extension);
}

QString ExtensionOf(Format format) {
  switch (format) {
    case Format::kPng: return QStringLiteral("png");
    case Format::kJpeg: return QStringLiteral("jpg");
    case Format::kSvg: return QStringLiteral("svg");
    case Format::kPdf: return QStringLiteral("pdf");
  }
  return QString();
}

// A fortieth of the height but at least 12: 800 gives 20, while 400 would give 10 and gets 12.
int InfoLineHeight(int chartHeight) { return std::max(12, chartHeight / 40); }

// At 1000 x 4000 a deep chart gets min(100, 20) = 20 instead of 100.
int InfoLineHeight(const ChartPicture& picture, QSize chartSize) {
  // A deep chart is tall for its width: its block's lines go by the width.
  if (ShownGenerations(picture.data) > chart::kFewestGenerations)
    return std::max(12, std::min(chartSize.height() / 40, chartSize.width() / 50));
  return InfoLineHeight(chartSize.height());
}

// Goes by the shorter side, so turning the page leaves the line as it is: a side of 4800 gives
// 100, or 68 for a deep chart.
int PageLineHeight(const ChartPicture& picture, QSize pageSize) {
  const bool deep = ShownGenerations(picture.data) > chart::kFewestGenerations;
  return std::max(1, std::min(pageSize.width(), pageSize.height()) / (deep ? 70 : 48));
}

QSize PageChartSize(const ChartPicture& picture, QSize pageSize) {
  const int line = PageLineHeight(picture, pageSize);
  const int block = BlockHeight(picture.info, pageSize.width(), line);
  // The block takes the height it needs and the chart gets the rest, down to 0 where the block
  // fills the page.
  return QSize(pageSize.width(), std::max(0, pageSize.height() - block));
}

// Only ever enlarges, and gives an already enlarged size back unchanged. The functions below rely
// on that: they may be handed either the requested size or the result.
QSize ReadableChartSize(const ChartPicture& picture, QSize chartSize) {
  const int generations = ShownGenerations(picture.data);
  if (generations <= chart::kFewestGenerations) return chartSize;
  // Measured on an image of the screen's 96 dots per inch, as PNG, JPEG
  // and SVG files are drawn.
  constexpr int kScreenDpi = 96;
  QImage probe(1, 1, QImage::Format_RGB32);
  // Qt counts dots per metre: 96 / 0.0254 rounds to 3780.
  probe.setDotsPerMeterX(qRound(kScreenDpi / 0.0254));
  probe.setDotsPerMeterY(qRound(kScreenDpi / 0.0254));
  const qreal smallest = chart::PixelsOfPoints(res::SmallestDialogFont().pointSizeF(), kScreenDpi);
  return chartSize.expandedTo(chart::ReadableChartPixels(generations, smallest, picture.engFont,
                                                         picture.jpnFont, &probe));
}

QSize PictureSize(const ChartPicture& picture, QSize requested) {
  const QSize chartSize = ReadableChartSize(picture, requested);
  const int line = InfoLineHeight(picture, chartSize);
  return QSize(chartSize.width(),
               chartSize.height() + BlockHeight(picture.info, chartSize.width(), line));
}

void RenderPicture(QPainter& painter, const ChartPicture& picture, QSize requested,
                   QList<QRectF>* clips) {
  const QSize chartSize = ReadableChartSize(picture, requested);
  painter.save();
  RenderChart(painter, chartSize, picture.data, true, LookOf(picture));
  AddNameBoxes(chartSize, ShownGenerations(picture.data), clips);
  painter.translate(0, chartSize.height());
  QList<QRectF> cells;
  RenderBlock(painter, picture.info, chartSize.width(), InfoLineHeight(picture, chartSize),
              picture.engFont, picture.jpnFont, clips ? &cells : nullptr);
  // The cells are measured from the block's corner; moved down by the chart's height they share
  // the picture's coordinates with the name boxes. Without clips no cells are collected, so the
  // null pointer is not reached.
  for (const QRectF& cell : cells) *clips << cell.translated(0, chartSize.height());
  painter.restore();
}

void RenderPage(QPainter& painter, const ChartPicture& picture, QSize pageSize) {
  // The block's lines follow the page, so that they read alike on any paper.
  const int line = PageLineHeight(picture, pageSize);
  const QSize chartSize = PageChartSize(picture, pageSize);
  painter.save();
  RenderChart(painter, chartSize, picture.data, true, LookOf(picture));
  painter.translate(0, chartSize.height());
  RenderBlock(painter, picture.info, pageSize.width(), line, picture.engFont, picture.jpnFont,
              nullptr);
  painter.restore();
}

void RenderPages(QPainter& painter, const ChartPicture& picture, QSize pageSize,
                 const std::function<bool()>& newPage) {
  const std::vector<ChartPage> pages = PagesOf(picture.data);
  for (size_t k = 0; k < pages.size(); ++k) {
    // The painter already stands on the first page, so a new one is asked for only from the second
    // on.
    if (k > 0 && !newPage()) return;
    if (pages[k].root == 0) {
      RenderPage(painter, picture, pageSize);
      continue;
    }
    // The part as a chart of its own below the line that names it.
    const zelkova::Pedigree part = PartOf(picture.data, pages[k].root);
    // Tints go by index in the whole chart, so each box of the part looks its own up there; 0
    // stays where the list is too short.
    std::vector<QRgb> tints(part.Size(), 0);
    for (size_t j = 0; j < part.Size(); ++j) {
      const size_t whole = size_t(IndexInWhole(pages[k].root, int(j)));
      if (whole < picture.tints.size()) tints[j] = picture.tints[whole];
    }
    ChartPicture partPicture{part, picture.engFont, picture.jpnFont, picture.info, tints};
    const int line = PageLineHeight(picture, pageSize);
    DrawPartLine(painter, pages[k].part, pageSize.width(), line, picture);
    painter.save();
    painter.translate(0, line);
    // RenderPage works out its line height afresh from the part and the shortened page, so a part
    // of few generations can get larger lines than the one naming it.
    RenderPage(painter, partPicture, QSize(pageSize.width(), pageSize.height() - line));
    painter.restore();
  }
}

QImage PictureImage(const ChartPicture& picture, QSize chartSize) {
  chartSize = ReadableChartSize(picture, chartSize);
  QImage image(PictureSize(picture, chartSize), QImage::Format_RGB32);
  // A new QImage holds undefined pixels. If the size could not be allocated the image is null, and
  // save() then reports the failure.
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderPicture(painter, picture, chartSize);
  painter.end();
  return image;
}

namespace {

bool SvgBytes(const ChartPicture& picture, QSize requested, QByteArray* bytes) {
  const QSize chartSize = ReadableChartSize(picture, requested);
  const QSize size = PictureSize(picture, chartSize);
  QByteArray drawn;
  QBuffer buffer(&drawn);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  // Size and resolution have to be set before begin(): the generator takes no changes while it is
  // painted on.
  svg.setResolution(kSvgResolution);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(picture.info.title);
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  // Every group of the file names a font, also those without text: the
  // chart's Latin face rather than the painter's default.
  painter.setFont(chart::FontOfPixels(ResolvedFamily(FromSjis(picture.engFont, SjisText::kProgram)), false,
                                      InfoLineHeight(picture, chartSize), &svg));
  // RenderPicture fills these with boxes in picture pixels, and FixSvg gets them with the same
  // size the view box has.
  QList<QRectF> clips;
  RenderPicture(painter, picture, chartSize, &clips);
  if (!painter.end()) return false;
  *bytes = FixSvg(drawn, size, clips);
  return !bytes->isEmpty();
}

bool PdfBytes(const ChartPicture& picture, QByteArray* bytes) {
  QByteArray drawn;
  QBuffer buffer(&drawn);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block ends the writer before its bytes are read from drawn.
    QPdfWriter pdf(&buffer);
    pdf.setTitle(picture.info.title);
    pdf.setCreator(QStringLiteral("ZELKOVA"));
    // The layout comes before begin() and before width() and height(), which follow from it and
    // set the size each page is drawn at.
    pdf.setPageLayout(PageLayoutOf(picture.data));
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    RenderPages(painter, picture, QSize(pdf.width(), pdf.height()), [&pdf] { return pdf.newPage(); });
    if (!painter.end()) return false;
  }
  // Should Qt's writer lay the file out otherwise, its own text layer stays.
  QString problem;
  *bytes = WithShiftJisText(drawn, &problem);
  if (!problem.isEmpty()) qWarning("PDF text layer left as Qt wrote it: %s", qPrintable(problem));
  return true;
}

}  // namespace

bool ChartFileBytes(Format format, const ChartPicture& picture, QSize chartSize,
                    QByteArray* bytes, QString* error) {
  // Checked for PDF too, though its pages do not use the size.
  if (chartSize.width() <= 0 || chartSize.height() <= 0) {
    *error = QStringLiteral("the size %1 x %2 is not a picture")
                 .arg(chartSize.width())
                 .arg(chartSize.height());
    return false;
  }
  bytes->clear();
  bool drawn = false;
  switch (format) {
    case Format::kPng:
    case Format::kJpeg: {
      QBuffer buffer(bytes);
      buffer.open(QIODevice::WriteOnly);
      drawn = format == Format::kPng
                  ? PictureImage(picture, chartSize).save(&buffer, "PNG")
                  : PictureImage(picture, chartSize).save(&buffer, "JPEG", kJpegQuality);
      break;
    }
    case Format::kSvg: drawn = SvgBytes(picture, chartSize, bytes); break;
    case Format::kPdf: drawn = PdfBytes(picture, bytes); break;
  }
  if (!drawn) *error = QStringLiteral("the picture could not be drawn");
  return drawn;
}

bool WriteChartFile(const QString& path, Format format, const ChartPicture& picture,
                    QSize chartSize, QString* error) {
  // The whole file is drawn in memory first, so that every failure to
  // write is one failed write of the save file, which then leaves nothing.
  QByteArray bytes;
  if (!ChartFileBytes(format, picture, chartSize, &bytes, error)) return false;
  QSaveFile file(path);
  // Never write into the target itself: a failed write must leave no
  // partial file behind.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = file.errorString();
    return false;
  }
  // Success does not reset errno, so it is cleared first; otherwise an old error could be
  // reported. Where it stays 0, Qt's own text is used.
  errno = 0;
  // A short write counts as a failure, and flush() pushes buffered bytes out so that a full disk
  // can show here.
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    *error = errno ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
    file.cancelWriting();
    return false;
  }
  errno = 0;
  // Only commit() puts the new file in the target's place; until then an existing file keeps its
  // contents.
  if (!file.commit()) {
    *error = errno ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
    return false;
  }
  return true;
}

}  // namespace chartexport
