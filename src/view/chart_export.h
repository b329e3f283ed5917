// The chart on paper and in files: the picture of a chart with the
// information block below it (the subject's name, year and category, the
// crosses as the cross table lists them over five generations, and the
// date), drawn through RenderChart on any painter, and the PNG, SVG and PDF
// files written from it. Nothing of the block is drawn in the window.
//
// A file is written to a temporary file in its directory and renamed over
// the target only when every byte was written, so a failed write never
// leaves a partial file.
#pragma once

#include <QDate>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QPainter;

namespace zelkova {
class CPedigreeDoc;
struct PedigreeData;
}  // namespace zelkova

namespace chartexport {

enum class Format { kPng, kSvg, kPdf };

// "png", "svg" or "pdf" (any case); nothing for another word.
std::optional<Format> FormatFromWord(const QString& word);
// The format named by a file name's suffix (".png", ".svg", ".pdf").
std::optional<Format> FormatFromFileName(const QString& fileName);

// The texts of the information block.
struct ChartInfo {
  QString title;        // name, year and category of the subject
  QStringList crosses;  // cross table lines: name, TAB, year:percent%:pattern
  QString date;         // the day of the output
};

// The block of the pedigree `doc` holds (five generations) on `date`. The
// cross list is built for it and cleared again, so the document is left as
// it was.
ChartInfo MakeChartInfo(zelkova::CPedigreeDoc& doc, const QDate& date);

// Everything a picture is drawn from. `data` must outlive the picture.
struct ChartPicture {
  const zelkova::PedigreeData& data;
  std::string engFont;  // face names (Shift-JIS) of the chart's fonts
  std::string jpnFont;
  ChartInfo info;
};

// Height of one line of the block for a chart `chartHeight` pixels high.
int InfoLineHeight(int chartHeight);
// Height of the block of `info` across `width` pixels with lines of
// `lineHeight` pixels.
int InfoBlockHeight(const ChartInfo& info, int width, int lineHeight);

// The whole picture of a chart of `chartSize`: as wide as the chart, and
// the block's height taller.
QSize PictureSize(const ChartPicture& picture, QSize chartSize);
// Draws the chart over `chartSize` pixels from the painter's origin and the
// block below it.
void RenderPicture(QPainter& painter, const ChartPicture& picture, QSize chartSize);
// Draws the picture fitted to a page of `pageSize` pixels: the block at
// the bottom, the chart over the rest.
void RenderPage(QPainter& painter, const ChartPicture& picture, QSize pageSize);
// The picture as an image, for the clipboard and PNG files.
QImage PictureImage(const ChartPicture& picture, QSize chartSize);

// Writes the picture to `path`: PNG or SVG of a chart of `chartSize`, or
// PDF as one A4 landscape page with the chart fitted to it. False with the
// reason in *error when the file cannot be written; the target is then
// untouched and no temporary file is left.
bool WriteChartFile(const QString& path, Format format, const ChartPicture& picture,
                    QSize chartSize, QString* error);

}  // namespace chartexport
