#include "view/chart_fonts.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <limits>

#include "shell/font_setup.h"
#include "shell/sjis.h"

namespace chart {

QString MeasuredLetters(bool japanese) {
  QString letters;
  for (char16_t c = 0x21; c < 0x7F; ++c) letters += QChar(c);
  letters += QChar(0x2026);  // "…"
  if (!japanese) return letters;
  for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) letters += QChar(c);  // half-width kana
  for (char16_t c = 0x30A1; c <= 0x30F6; ++c) letters += QChar(c);  // katakana
  // Kanji and signs that stand in names, among them the tallest.
  return letters + QString::fromUtf8("ー・～一丁上下中口日目田由甲申電龍鳳凰號驫青葉");
}

namespace {

// Qt draws glyphs of up to this many device pixels from its glyph cache,
// where a bold made by thickening a regular face (the IPA fonts have none
// of their own) grows by a 24th of the size above the baseline; larger
// ones it draws as outlines, without that growth. A face's shape is
// measured at a size of each kind.
constexpr int kLargestCachedGlyph = 64;

// A line of letters as the measure draws it: in an image `frame` of
// `size` pixels beyond its advance on either side and three `size`s high,
// from `size` in on the baseline `baseline`, with every glyph where that
// drawText puts it and the rows and columns its ink can reach (the glyph's
// box from the font's metrics, a pixel wider every way).
struct MeasureLine {
  struct Glyph {
    int run;
    quint32 index;
    QPointF origin;
    QRect box;
  };
  QList<QGlyphRun> runs;
  QList<Glyph> glyphs;
  QRect frame;
};

MeasureLine LayOutLine(const QFont& font, const QString& text, int baseline) {
  MeasureLine line;
  const int size = font.pixelSize();
  QTextLayout layout(text, font);
  layout.beginLayout();
  const QTextLine laid = layout.createLine();
  layout.endLayout();
  line.frame = QRect(0, 0, qCeil(laid.horizontalAdvance()) + 2 * size, 3 * size);
  line.runs = laid.glyphRuns();
  for (int r = 0; r < line.runs.size(); ++r) {
    const QRawFont raw = line.runs[r].rawFont();
    const QList<quint32> indexes = line.runs[r].glyphIndexes();
    const QList<QPointF> positions = line.runs[r].positions();
    for (qsizetype i = 0; i < indexes.size(); ++i) {
      const QPointF origin(positions[i].x() + size, positions[i].y() - laid.ascent() + baseline);
      const QRectF ink = raw.boundingRect(indexes[i]).translated(origin);
      if (ink.isEmpty()) continue;
      const QRect box = QRect(QPoint(qFloor(ink.left()) - 1, qFloor(ink.top()) - 1),
                              QPoint(qCeil(ink.right()), qCeil(ink.bottom()))) &
                        line.frame;
      if (!box.isEmpty()) line.glyphs.append({r, indexes[i], origin, box});
    }
  }
  return line;
}

// The pixels of `region` of the line's image: every glyph that can reach
// it drawn there, run by run in the line's order, as drawing the whole
// line would draw them.
QImage DrawnRegion(const MeasureLine& line, const QRect& region) {
  QImage image(region.size(), QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  for (int r = 0; r < line.runs.size(); ++r) {
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (const MeasureLine::Glyph& g : line.glyphs) {
      if (g.run != r || !g.box.intersects(region)) continue;
      indexes << g.index;
      positions << g.origin - region.topLeft();
    }
    if (indexes.isEmpty()) continue;
    QGlyphRun part;
    part.setRawFont(line.runs[r].rawFont());
    part.setGlyphIndexes(indexes);
    part.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), part);
  }
  return image;
}

// Whether row `y` of `image` holds ink: a pixel darker than mid-grey.
bool RowInked(const QImage& image, int y) {
  const uchar* row = image.constScanLine(y);
  return std::any_of(row, row + image.width(), [](uchar p) { return p < 128; });
}

// Rows of a measuring image, [top, bottom); none while top >= bottom.
struct InkRows {
  int top = std::numeric_limits<int>::max();
  int bottom = std::numeric_limits<int>::min();
  bool Any() const { return top < bottom; }
};

// The ink rows of a set of measuring lines as if each line were drawn
// whole and every pixel tested. Only the glyphs whose boxes reach past
// the rows found so far are drawn, nearest the edge first, each with
// whatever else of its line meets its box.
class CInkSearch {
 public:
  explicit CInkSearch(const QList<MeasureLine>& lines) : m_lines(lines) {
    for (int l = 0; l < lines.size(); ++l)
      for (int g = 0; g < lines[l].glyphs.size(); ++g) m_order.append({l, g});
  }

  // `rows` widened to the lines' ink.
  InkRows Widen(InkRows rows) {
    RaiseTop(&rows);
    if (rows.top != InkRows().top) LowerBottom(&rows);
    return rows;
  }

 private:
  struct Ref {
    int line, glyph;
  };
  QRect Box(const Ref& r) const { return m_lines[r.line].glyphs[r.glyph].box; }

  void RaiseTop(InkRows* rows) {
    std::sort(m_order.begin(), m_order.end(),
              [this](const Ref& a, const Ref& b) { return Box(a).top() < Box(b).top(); });
    for (const Ref& r : m_order) {
      const QRect box = Box(r);
      if (box.top() >= rows->top) break;
      const QRect region(box.topLeft(), QPoint(box.right(), std::min(box.bottom(), rows->top - 1)));
      const QImage image = DrawnRegion(m_lines[r.line], region);
      for (int y = 0; y < image.height(); ++y) {
        if (!RowInked(image, y)) continue;
        rows->top = region.top() + y;
        break;
      }
    }
  }

  void LowerBottom(InkRows* rows) {
    std::sort(m_order.begin(), m_order.end(),
              [this](const Ref& a, const Ref& b) { return Box(a).bottom() > Box(b).bottom(); });
    for (const Ref& r : m_order) {
      const QRect box = Box(r);
      if (box.bottom() < rows->bottom) break;
      const QRect region(QPoint(box.left(), std::max(box.top(), rows->bottom)), box.bottomRight());
      const QImage image = DrawnRegion(m_lines[r.line], region);
      for (int y = image.height() - 1; y >= 0; --y) {
        if (!RowInked(image, y)) continue;
        rows->bottom = region.top() + y + 1;
        break;
      }
    }
  }

  const QList<MeasureLine>& m_lines;
  QList<Ref> m_order;
};

// Measured from the glyphs as they are drawn at `size`, so that the ink a
// thickened bold adds counts.
FaceShape MeasureShape(const QString& family, bool bold, bool japanese, int size) {
  QFont font(family);
  font.setPixelSize(size);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::NoFontMerging);  // this face's glyphs only
  const int baseline = 2 * size;
  auto rowsOf = [&](const char* text) {
    return CInkSearch({LayOutLine(font, QString::fromUtf8(text), baseline)}).Widen(InkRows());
  };
  InkRows cap = japanese ? rowsOf("ｴ") : InkRows();
  if (!cap.Any()) cap = rowsOf("H");
  if (!cap.Any()) return FaceShape();
  const QString letters = MeasuredLetters(japanese);
  QList<MeasureLine> lines;
  for (qsizetype i = 0; i < letters.size(); i += kMeasureChunk)
    lines << LayOutLine(font, letters.mid(i, kMeasureChunk), baseline);
  const InkRows ink = CInkSearch(lines).Widen(cap);
  const qreal em = size;
  FaceShape shape;
  shape.capTop = (baseline - cap.top) / em;
  shape.capBottom = (baseline - cap.bottom) / em;
  shape.top = (baseline - ink.top) / em;
  shape.bottom = std::max(0, ink.bottom - baseline) / em;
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
