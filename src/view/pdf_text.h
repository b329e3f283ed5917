// The text layer of the PDF files the chart is written to. Qt's PDF writer
// tells readers which character each glyph stands for by the lowest code
// point that the font maps to the glyph. Where a font draws a Shift-JIS
// character and its JIS twin with one glyph (the IPA fonts draw U+FF5E
// "～" and U+301C "〜" alike, U+FFE0 "￠" and U+00A2 "¢", ...), a search of
// the file for the stored text then fails and a copy gives the twin.
#pragma once

#include <QByteArray>
#include <QString>

namespace chartexport {

// The PDF `pdf`, as Qt's writer makes it, with every such glyph named by
// the form that Shift-JIS text decodes to (that of code page 932): the
// characters where that and JIS part, the look-alikes the IPA fonts share
// a glyph with, and any character that Shift-JIS cannot hold whose
// compatibility form it can. Every text of the chart's files is Shift-JIS
// text, so no glyph stands for anything else. The maps are found through
// the file's cross-reference table (CPdfFile); a file not laid out as Qt's
// writer lays it out (a cross-reference stream, compressed maps, objects
// elsewhere than the table says) is returned unchanged, with the reason in
// *problem, which is empty otherwise.
QByteArray WithShiftJisText(const QByteArray& pdf, QString* problem = nullptr);

}  // namespace chartexport
