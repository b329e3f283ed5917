#include "view/chart_fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QImage>
#include <QtMath>
#include <algorithm>

#include "shell/font_setup.h"
#include "shell/sjis.h"

namespace chart {
namespace {

// Qt draws glyphs of up to this many device pixels from its glyph cache,
// where a bold made by thickening a regular face (the IPA fonts have none
// of their own) grows by a 24th of the size above the baseline; larger
// ones it draws as outlines, without that growth. A face's shape is
// measured at a size of each kind.
constexpr int kLargestCachedGlyph = 64;
constexpr int kCachedMeasureSize = 48;
constexpr int kOutlineMeasureSize = 200;
// Characters drawn in one measuring image.
constexpr int kMeasureChunk = 32;

QString LatinLetters() {
  QString letters;
  for (char16_t c = 0x21; c < 0x7F; ++c) letters += QChar(c);
  return letters + QChar(0x2026);  // "…"
}

QString JapaneseLetters() {
  QString letters = LatinLetters();
  for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) letters += QChar(c);  // half-width kana
  for (char16_t c = 0x30A1; c <= 0x30F6; ++c) letters += QChar(c);  // katakana
  // Kanji and signs that stand in names, among them the tallest.
  return letters + QString::fromUtf8("ー・～一丁上下中口日目田由甲申電龍鳳凰號驫青葉");
}

// The rows that the ink of `text` in `font` covers, drawn on the baseline
// at `baseline`: [top, bottom), or false for no ink.
bool InkRows(const QFont& font, const QString& text, int baseline, int* top, int* bottom) {
  const QFontMetricsF m(font);
  const int size = font.pixelSize();
  QImage image(qCeil(m.horizontalAdvance(text)) + 2 * size, 3 * size, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(size, baseline), text);
  painter.end();
  bool any = false;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] >= 128) continue;
      if (!any) *top = y;
      *bottom = y + 1;
      any = true;
      break;
    }
  }
  return any;
}

// Measured from the glyphs as they are drawn at `size`, so that the ink a
// thickened bold adds counts.
FaceShape MeasureShape(const QString& family, bool bold, bool japanese, int size) {
  QFont font(family);
  font.setPixelSize(size);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::NoFontMerging);  // this face's glyphs only
  const int baseline = 2 * size;
  FaceShape shape;
  int capTop = 0, capBottom = 0;
  const bool kana =
      japanese && InkRows(font, QString::fromUtf8("ｴ"), baseline, &capTop, &capBottom);
  if (!kana && !InkRows(font, QStringLiteral("H"), baseline, &capTop, &capBottom)) return shape;
  const QString letters = japanese ? JapaneseLetters() : LatinLetters();
  int top = capTop, bottom = capBottom;
  for (qsizetype i = 0; i < letters.size(); i += kMeasureChunk) {
    int chunkTop = 0, chunkBottom = 0;
    if (!InkRows(font, letters.mid(i, kMeasureChunk), baseline, &chunkTop, &chunkBottom)) continue;
    top = std::min(top, chunkTop);
    bottom = std::max(bottom, chunkBottom);
  }
  const qreal em = size;
  shape.capTop = (baseline - capTop) / em;
  shape.capBottom = (baseline - capBottom) / em;
  shape.top = (baseline - top) / em;
  shape.bottom = std::max(0, bottom - baseline) / em;
  if (shape.CapHeight() <= 0) return FaceShape();
  return shape;
}

}  // namespace

const FaceShape& ShapeOf(const QString& family, bool bold, bool japanese, qreal pixelSize) {
  static QHash<QString, FaceShape> shapes;
  const bool outline = pixelSize > kLargestCachedGlyph;
  const QString key = family + QLatin1Char(bold ? 'b' : 'n') + QLatin1Char(japanese ? 'j' : 'l') +
                      QLatin1Char(outline ? 'o' : 'c');
  auto it = shapes.find(key);
  if (it == shapes.end())
    it = shapes.insert(key, MeasureShape(family, bold, japanese,
                                         outline ? kOutlineMeasureSize : kCachedMeasureSize));
  return *it;
}

QFont FontOfPixels(const QString& family, bool bold, qreal pixelSize, const QPaintDevice* device) {
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  // Points are the one fractional size a font takes; they become the
  // device's units through the device's own resolution.
  const int dpi = device ? device->logicalDpiY() : 0;
  if (dpi > 0) {
    font.setPointSizeF(std::max<qreal>(0.01, pixelSize * 72.0 / dpi));
  } else {
    font.setPixelSize(std::max(1, qRound(pixelSize)));
  }
  return font;
}

CNameFaces::CNameFaces(const std::string& engFace, const std::string& jpnFace, qreal areaHeight,
                       const QPaintDevice* device)
    : m_pDevice(device) {
  const QString family[2] = {ResolvedFamily(FromSjis(engFace, SjisText::kProgram)),
                             ResolvedFamily(FromSjis(jpnFace, SjisText::kProgram))};
  const qreal area = std::max<qreal>(areaHeight, 1);
  // The shapes for the sizes the faces come to: first as glyphs from the
  // cache, then again for any face that comes out larger.
  const FaceShape* shape[4];
  for (int i = 0; i < 4; ++i) shape[i] = &ShapeOf(family[i % 2], i >= 2, i % 2 == 1, 0);
  auto common = [&shape, area] {
    qreal need = 0;  // area height per unit of the common capital height
    for (const FaceShape* s : shape) need = std::max(need, (s->top + s->bottom) / s->CapHeight());
    return area / need;
  };
  for (int pass = 0; pass < 2; ++pass) {
    const qreal cap = common();
    for (int i = 0; i < 4; ++i)
      shape[i] = &ShapeOf(family[i % 2], i >= 2, i % 2 == 1, cap / shape[i]->CapHeight());
  }
  m_cap = common();
  for (int i = 0; i < 4; ++i) {
    const FaceShape& s = *shape[i];
    SizedFace& face = m_face[i];
    face.pixelSize = m_cap / s.CapHeight();
    // The reference letter centred in the area, as far as the face's
    // glyphs stay inside it.
    const qreal centred = area / 2 + (s.capTop + s.capBottom) / 2 * face.pixelSize;
    face.baseline = std::clamp(centred, s.top * face.pixelSize,
                               std::max(s.top * face.pixelSize, area - s.bottom * face.pixelSize));
    face.font = FontOfPixels(family[i % 2], i >= 2, face.pixelSize, device);
  }
}

namespace {

// Where a text's ink and advance reach from its origin: [left, right].
struct Span {
  qreal left, right;
  qreal Width() const { return right - left; }
};
Span SpanOf(const QFont& font, const QString& text, const QPaintDevice* device) {
  const QFontMetricsF m(font, device);
  const QRectF ink = m.tightBoundingRect(text);
  return Span{std::min<qreal>(0, ink.left()), std::max(m.horizontalAdvance(text), ink.right())};
}

}  // namespace

FittedText FitText(const QString& text, const SizedFace& face, qreal width,
                   const QPaintDevice* device) {
  FittedText fitted{text, face.font, false, 0};
  const Span natural = SpanOf(face.font, text, device);
  fitted.shift = -natural.left;
  if (natural.Width() <= width) return fitted;
  fitted.cut = true;
  const QString family = face.font.family();
  const bool bold = face.font.bold();
  // The largest size that fits, down to the smallest share: the share of
  // the widths first, then a little smaller at a time, as hinted widths
  // do not shrink quite in proportion.
  constexpr qreal kStep = 0.02;
  for (qreal share = width / natural.Width() * 0.999; share >= kSmallestShare; share -= kStep) {
    fitted.font = FontOfPixels(family, bold, face.pixelSize * share, device);
    const Span smaller = SpanOf(fitted.font, text, device);
    fitted.shift = -smaller.left;
    if (smaller.Width() <= width) return fitted;
  }
  fitted.font = FontOfPixels(family, bold, face.pixelSize * kSmallestShare, device);
  const QFontMetricsF metrics(fitted.font, device);
  // Cut by advances first; then shorter while a glyph's ink still reaches
  // past the width.
  for (qreal room = width; room > 0; room -= 1) {
    fitted.text = metrics.elidedText(text, Qt::ElideRight, room);
    const Span cut = SpanOf(fitted.font, fitted.text, device);
    fitted.shift = -cut.left;
    if (fitted.text.isEmpty() || cut.Width() <= width) return fitted;
  }
  fitted.text.clear();
  return fitted;
}

QList<TextRun> RunsOf(const QString& text) {
  QList<TextRun> runs;
  for (QChar c : text) {
    const bool japanese = c.unicode() < 0x20 || c.unicode() > 0x7E;
    if (runs.isEmpty() || runs.last().japanese != japanese) runs.append(TextRun{QString(), japanese});
    runs.last().text += c;
  }
  return runs;
}

qreal RunsWidth(const QList<TextRun>& runs, const CNameFaces& faces, bool bold) {
  qreal width = 0;
  for (const TextRun& run : runs)
    width += QFontMetricsF(faces.Face(run.japanese, bold).font, faces.Device())
                 .horizontalAdvance(run.text);
  return width;
}

qreal DrawRuns(QPainter& painter, QPointF topLeft, const QList<TextRun>& runs,
               const CNameFaces& faces, bool bold) {
  if (runs.isEmpty()) return 0;
  const qreal baseline = topLeft.y() + faces.Face(runs.first().japanese, bold).baseline;
  qreal x = topLeft.x();
  for (const TextRun& run : runs) {
    const QFont& font = faces.Face(run.japanese, bold).font;
    painter.setFont(font);
    painter.drawText(QPointF(x, baseline), run.text);
    x += QFontMetricsF(font, faces.Device()).horizontalAdvance(run.text);
  }
  return x - topLeft.x();
}

}  // namespace chart
