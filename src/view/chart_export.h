// The chart on paper and in files: the picture of a chart with the
// information block below it, drawn through RenderChart on any painter,
// and the PNG, JPEG, SVG and PDF files written from it. Nothing of the
// block is drawn in the window.
//
// A file is written to a temporary file in its directory and renamed over
// the target only when every byte was written, so a failed write never
// leaves a partial file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "view/info_block.h"

class QPainter;

namespace zelkova {
struct Pedigree;
}  // namespace zelkova

namespace chartexport {

enum class Format { kPng, kJpeg, kSvg, kPdf };
inline constexpr Format kFormats[] = {Format::kPng, Format::kJpeg, Format::kSvg, Format::kPdf};

// "png", "jpg", "jpeg", "svg" or "pdf" (any case); nothing for another word.
std::optional<Format> FormatFromWord(const QString& word);
// The extension of a file name: what follows its last dot when that is
// one to five letters or digits ("png", "JPG"), else empty (no extension:
// "x", ".png", or "Mr. Prospector 1970" whose dot ends no extension).
QString FileExtension(const QString& fileName);
// The format that a file name's extension names; nothing for a name
// without an extension or with another one.
std::optional<Format> FormatFromFileName(const QString& fileName);
// The usual extension of a format, without the dot: "png", "jpg", ...
QString ExtensionOf(Format format);

// Everything a picture is drawn from. `data` must outlive the picture.
struct ChartPicture {
  const zelkova::Pedigree& data;
  std::string engFont;  // face names (Shift-JIS) of the chart's fonts
  std::string jpnFont;
  ChartInfo info;
  std::vector<QRgb> tints;  // the sire lines' band colours (ChartLook)
};

// Height of one line of the block for a chart of five generations
// `chartHeight` pixels high; of the picture's chart at `chartSize` (a deep
// chart's lines go by its width).
int InfoLineHeight(int chartHeight);
int InfoLineHeight(const ChartPicture& picture, QSize chartSize);
// Height of one line of the block on a page of `pageSize` pixels: a 48th
// of its shorter side for five generations (on A4 paper about 4 mm), a
// 70th for more, whose A3 paper is larger, so that the line is as high.
int PageLineHeight(const ChartPicture& picture, QSize pageSize);
// The size of the chart on one page of `pageSize` pixels: the page less
// the block.
QSize PageChartSize(const ChartPicture& picture, QSize pageSize);

// The size at which an image (PNG, JPEG, SVG, the clipboard's) draws a
// chart asked for at `chartSize`: that size, or for six generations and
// more as much larger as no name comes out smaller than the dialogs'
// smallest font on a screen of 96 dots per inch.
QSize ReadableChartSize(const ChartPicture& picture, QSize chartSize);

// The whole picture of a chart of `chartSize` (made readable): as wide as
// the chart, and the block's height taller.
QSize PictureSize(const ChartPicture& picture, QSize chartSize);
// Draws the chart over `chartSize` pixels (made readable) from the
// painter's origin and the block below it. Appends to `clips`, when given, every box a text was cut
// to (the chart's name boxes and the block's cells).
void RenderPicture(QPainter& painter, const ChartPicture& picture, QSize chartSize,
                   QList<QRectF>* clips = nullptr);
// Draws the picture fitted to one page of `pageSize` pixels: the block at
// the bottom, the chart over the rest.
void RenderPage(QPainter& painter, const ChartPicture& picture, QSize pageSize);
// Draws the picture's pages (chart_pages.h), each fitted to `pageSize`
// pixels, a part's page with the line naming it at its top; `newPage` is
// called between two pages (false from it stops the drawing).
void RenderPages(QPainter& painter, const ChartPicture& picture, QSize pageSize,
                 const std::function<bool()>& newPage);
// The picture as an image, for the clipboard, PNG and JPEG files.
QImage PictureImage(const ChartPicture& picture, QSize chartSize);

// The bytes of the picture's file: PNG, JPEG or SVG of a chart of
// `chartSize` (made readable), or PDF of the chart's pages (chart_pages.h).
// False with the reason in *error when it cannot be drawn.
bool ChartFileBytes(Format format, const ChartPicture& picture, QSize chartSize,
                    QByteArray* bytes, QString* error);

// Writes the picture's file to `path`. False with the reason in *error
// when the file cannot be written; the target is then untouched and no
// temporary file is left.
bool WriteChartFile(const QString& path, Format format, const ChartPicture& picture,
                    QSize chartSize, QString* error);

}  // namespace chartexport
