// The faces of the chart and its information block, one per role: the
// face for names in Latin letters (and for figures), the face for Japanese
// names, each normal and bold. Every face is sized on its own so that
// names of both kinds stand equally tall (the height of a capital letter
// in the Latin face, of a plain katakana in the Japanese face), at the
// largest size at which the glyphs of every face fit the text area. Names
// too wide for their box are drawn smaller down to 80 % of that size, and
// at 80 % cut with "…".
//
// Sizes are fractional pixels of the painter's device (its logical units),
// so that a chart keeps its proportions on the window, an image, an SVG
// or a PDF page. On the screen and in images the glyphs are hinted, which
// keeps the thin strokes of a small Mincho face dark.
#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <string>

class QPaintDevice;
class QPainter;

namespace chart {

// Where one face's glyphs reach, per em, measured once per family, weight
// and kind of size (drawn by Qt from its glyph cache, or as outlines above
// 64 device pixels) from the glyphs as drawn: the rows that drawing the
// reference letter, and the measured letters in lines of
// kMeasureChunk, at kCachedMeasureSize or kOutlineMeasureSize pixels
// covers with ink (a pixel darker than mid-grey). Only the few glyphs that
// can reach past the rows found so far are drawn, so a face is measured in
// about a millisecond. Heights above the baseline are positive.
struct FaceShape {
  qreal capTop = 0.7;     // the reference letter: "H" for Latin, "ｴ" for kana
  qreal capBottom = 0.0;
  qreal top = 0.9;        // the highest ink of the letters names are made of
  qreal bottom = 0.2;     // the lowest ink below the baseline (positive)
  qreal CapHeight() const { return capTop - capBottom; }
};
const FaceShape& ShapeOf(const QString& family, bool bold, bool japanese, qreal pixelSize);
// The letters a face's shape is measured over: printable ASCII and "…",
// for a Japanese face also the half-width and full-width katakana and the
// tallest kanji and signs of names.
QString MeasuredLetters(bool japanese);
inline constexpr int kMeasureChunk = 32;
inline constexpr int kCachedMeasureSize = 48;
inline constexpr int kOutlineMeasureSize = 200;

// One face at its size for a device.
struct SizedFace {
  QFont font;
  qreal pixelSize = 0;
  qreal baseline = 0;  // from the top of the text area
};

// A font of `family` at `pixelSize` device units for `device` (null: the
// screen, in whole pixels).
QFont FontOfPixels(const QString& family, bool bold, qreal pixelSize, const QPaintDevice* device);

// The four faces for text areas `areaHeight` units high on `device`, from
// the face names of the settings (Shift-JIS), resolved to the installed
// families.
class CNameFaces {
 public:
  CNameFaces(const std::string& engFace, const std::string& jpnFace, qreal areaHeight,
             const QPaintDevice* device);
  const SizedFace& Face(bool japanese, bool bold) const { return m_face[(japanese ? 1 : 0) + (bold ? 2 : 0)]; }
  // The common height of the reference letters, in device units.
  qreal CapHeight() const { return m_cap; }
  const QPaintDevice* Device() const { return m_pDevice; }

 private:
  SizedFace m_face[4];
  qreal m_cap = 0;
  const QPaintDevice* m_pDevice;
};

// A text as it is drawn in a box `width` units wide: its ink, also where
// a glyph reaches past its advance, stays within the width.
struct FittedText {
  QString text;  // the text, or its beginning followed by "…"
  QFont font;
  bool cut = false;  // smaller than the face's size or cut
  qreal shift = 0;   // how far right of the box's start the text's origin stands
};
FittedText FitText(const QString& text, const SizedFace& face, qreal width,
                   const QPaintDevice* device);

// A label of mixed kinds (the subject's name and year, a planned foal's
// "父名×母名"), cut where it passes between printable ASCII, drawn in the
// Latin face, and anything else, drawn in the Japanese face.
struct TextRun {
  QString text;
  bool japanese = false;
};
QList<TextRun> RunsOf(const QString& text);
// The width of the runs in the faces (`bold` or not).
qreal RunsWidth(const QList<TextRun>& runs, const CNameFaces& faces, bool bold);
// Draws the runs from `origin` on the baseline of the first run's face
// placed at `top` (a text area's top); returns their width.
qreal DrawRuns(QPainter& painter, QPointF topLeft, const QList<TextRun>& runs,
               const CNameFaces& faces, bool bold);

// The smallest share of the face's size a name is drawn at before it is cut.
inline constexpr qreal kSmallestShare = 0.8;
// The clear margin, in device pixels, between a name box's edge and its text.
inline constexpr int kTextInset = 1;

}  // namespace chart
