#include "view/chart_fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QRawFont>
#include <algorithm>

#include "shell/font_setup.h"
#include "shell/sjis.h"

namespace chart {
namespace {

// The size at which a face's shape is measured: large enough that the
// outlines' own rounding is far below a pixel of any chart.
constexpr int kMeasureSize = 1000;

// The letters whose ink a face must hold in its text area: what names,
// years and the block's texts are written in.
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

FaceShape MeasureShape(const QString& family, bool bold, bool japanese) {
  QFont font(family);
  font.setPixelSize(kMeasureSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  const QRawFont raw = QRawFont::fromFont(font);
  FaceShape shape;
  if (!raw.isValid()) return shape;
  auto ink = [&raw](const QString& text, qreal* top, qreal* bottom) {
    bool any = false;
    for (quint32 glyph : raw.glyphIndexesForString(text)) {
      if (glyph == 0) continue;  // not in this face
      const QRectF r = raw.boundingRect(glyph);
      if (r.isEmpty()) continue;
      *top = any ? std::max(*top, -r.top()) : -r.top();
      *bottom = any ? std::max(*bottom, r.bottom()) : r.bottom();
      any = true;
    }
    return any;
  };
  qreal capTop = 0, capBottom = 0;
  const bool kana = japanese && ink(QString::fromUtf8("ｴ"), &capTop, &capBottom);
  if (!kana && !ink(QStringLiteral("H"), &capTop, &capBottom)) return shape;
  qreal top = 0, bottom = 0;
  if (!ink(japanese ? JapaneseLetters() : LatinLetters(), &top, &bottom)) return shape;
  shape.capTop = capTop / kMeasureSize;
  shape.capBottom = -capBottom / kMeasureSize;
  shape.top = std::max(top, capTop) / kMeasureSize;
  shape.bottom = std::max<qreal>(bottom, 0) / kMeasureSize;
  if (shape.CapHeight() <= 0) return FaceShape();
  return shape;
}

}  // namespace

const FaceShape& ShapeOf(const QString& family, bool bold, bool japanese) {
  static QHash<QString, FaceShape> shapes;
  const QString key = family + QLatin1Char(bold ? 'b' : 'n') + QLatin1Char(japanese ? 'j' : 'l');
  auto it = shapes.find(key);
  if (it == shapes.end()) it = shapes.insert(key, MeasureShape(family, bold, japanese));
  return *it;
}

QFont FontOfPixels(const QString& family, bool bold, qreal pixelSize, const QPaintDevice* device) {
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  font.setHintingPreference(QFont::PreferNoHinting);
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
  const QString family[2] = {ResolvedFamily(FromSjis(engFace)), ResolvedFamily(FromSjis(jpnFace))};
  const FaceShape* shape[4];
  qreal need = 0;  // area height per unit of the common capital height
  for (int i = 0; i < 4; ++i) {
    shape[i] = &ShapeOf(family[i % 2], i >= 2, i % 2 == 1);
    need = std::max(need, (shape[i]->top + shape[i]->bottom) / shape[i]->CapHeight());
  }
  const qreal area = std::max<qreal>(areaHeight, 1);
  m_cap = area / need;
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

FittedText FitText(const QString& text, const SizedFace& face, qreal width,
                   const QPaintDevice* device) {
  FittedText fitted{text, face.font, false};
  const qreal natural = QFontMetricsF(face.font, device).horizontalAdvance(text);
  if (natural <= width) return fitted;
  fitted.cut = true;
  const QString family = face.font.family();
  const bool bold = face.font.bold();
  const qreal share = width / natural;
  if (share >= kSmallestShare) {
    // A hair under the exact share, so that rounding never adds a pixel.
    fitted.font = FontOfPixels(family, bold, face.pixelSize * share * 0.999, device);
    return fitted;
  }
  fitted.font = FontOfPixels(family, bold, face.pixelSize * kSmallestShare, device);
  fitted.text = QFontMetricsF(fitted.font, device).elidedText(text, Qt::ElideRight, width);
  return fitted;
}

}  // namespace chart
