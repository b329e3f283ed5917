// The SVG files of the chart as other programs read them. Qt's SVG writer
// gives the size in millimetres at its own resolution, names only the
// family a font asked for, drops every clip and writes a drawn text as one
// element for each script in it (a name of kanji and kana as two or
// three). Rewritten here, the file is as many pixels as the picture, names
// each family followed by its generic family, has one text element for
// each text drawn and cuts every text to the box it was cut to in the
// picture, so that any renderer shows what the window shows and a reader
// of the file finds every name whole.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSize>

namespace chartexport {

// `svg` as QSvgGenerator wrote it for a picture of `size` pixels, with
// the root's width and height in pixels, every font-family followed by its
// generic family, the text elements that follow each other in one group
// with the same attributes but x joined into the first (the picture sets
// the font before each text it draws, so each text has a group of its
// own), and every text that starts inside one of `clips` (picture
// coordinates; the first that holds it) cut to that box. What needs no
// change stays as Qt wrote it. Nothing when `svg` does not parse.
QByteArray FixSvg(const QByteArray& svg, QSize size, const QList<QRectF>& clips);

}  // namespace chartexport
