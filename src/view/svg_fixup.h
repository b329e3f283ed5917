// The SVG files of the chart as other programs read them. Qt's SVG writer
// gives the size in millimetres at its own resolution, names only the
// family a font asked for and drops every clip. Rewritten here, the file
// is as many pixels as the picture, names each family followed by its
// generic family, and cuts every text to the box it was cut to in the
// picture, so that any renderer shows what the window shows.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSize>

namespace chartexport {

// `svg` as QSvgGenerator wrote it for a picture of `size` pixels, with
// the root's width and height in pixels, every font-family followed by its
// generic family and every text that starts inside one of `clips`
// (picture coordinates; the first that holds it) cut to that box. Nothing
// when `svg` does not parse.
QByteArray FixSvg(const QByteArray& svg, QSize size, const QList<QRectF>& clips);

}  // namespace chartexport
