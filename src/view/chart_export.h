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
#include <QSize>
#include <QString>
#include <optional>
#include <string>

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
};

// Height of one line of the block for a chart `chartHeight` pixels high.
int InfoLineHeight(int chartHeight);

// The whole picture of a chart of `chartSize`: as wide as the chart, and
// the block's height taller.
QSize PictureSize(const ChartPicture& picture, QSize chartSize);
// Draws the chart over `chartSize` pixels from the painter's origin and the
// block below it. Appends to `clips`, when given, every box a text was cut
// to (the chart's name boxes and the block's cells).
void RenderPicture(QPainter& painter, const ChartPicture& picture, QSize chartSize,
                   QList<QRectF>* clips = nullptr);
// Draws the picture fitted to a page of `pageSize` pixels: the block at
// the bottom, the chart over the rest.
void RenderPage(QPainter& painter, const ChartPicture& picture, QSize pageSize);
// The picture as an image, for the clipboard, PNG and JPEG files.
QImage PictureImage(const ChartPicture& picture, QSize chartSize);

// The bytes of the picture's file: PNG, JPEG or SVG of a chart of
// `chartSize`, or PDF as one A4 landscape page with the chart fitted to
// it. False with the reason in *error when it cannot be drawn.
bool ChartFileBytes(Format format, const ChartPicture& picture, QSize chartSize,
                    QByteArray* bytes, QString* error);

// Writes the picture's file to `path`. False with the reason in *error
// when the file cannot be written; the target is then untouched and no
// temporary file is left.
bool WriteChartFile(const QString& path, Format format, const ChartPicture& picture,
                    QSize chartSize, QString* error);

}  // namespace chartexport
