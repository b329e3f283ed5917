// The shapes the name fitting measures of a face are those of its letters
// drawn whole: for the chart's faces and a few others, normal and bold, at
// both kinds of size, the rows found by drawing only the glyphs that can
// reach past them are the rows that drawing every measured letter and
// testing every pixel finds.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <QtTest>

#include "shell/font_setup.h"
#include "view/chart_fonts.h"

namespace {

// The rows [top, bottom) of `text` drawn whole in its own image, every
// pixel tested; false for no ink.
bool DrawnRows(const QFont& font, const QString& text, int* top, int* bottom) {
  const int size = font.pixelSize();
  QImage image(qCeil(QFontMetricsF(font).horizontalAdvance(text)) + 2 * size, 3 * size,
               QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(size, 2 * size), text);
  painter.end();
  bool any = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) >= 128) continue;
      if (!any) *top = y;
      *bottom = y + 1;
      any = true;
      break;
    }
  }
  return any;
}

// The shape of the face drawn whole at `size`, as the measure defines it.
chart::FaceShape DrawnShape(const QString& family, bool bold, bool japanese, int size) {
  QFont font(family);
  font.setPixelSize(size);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::NoFontMerging);
  int capTop = 0, capBottom = 0;
  if (!(japanese && DrawnRows(font, QString::fromUtf8("ｴ"), &capTop, &capBottom)) &&
      !DrawnRows(font, QStringLiteral("H"), &capTop, &capBottom))
    return chart::FaceShape();
  int top = capTop, bottom = capBottom;
  const QString letters = chart::MeasuredLetters(japanese);
  for (qsizetype i = 0; i < letters.size(); i += chart::kMeasureChunk) {
    int t = 0, b = 0;
    if (!DrawnRows(font, letters.mid(i, chart::kMeasureChunk), &t, &b)) continue;
    top = std::min(top, t);
    bottom = std::max(bottom, b);
  }
  const qreal em = size;
  const int baseline = 2 * size;
  chart::FaceShape shape;
  shape.capTop = (baseline - capTop) / em;
  shape.capBottom = (baseline - capBottom) / em;
  shape.top = (baseline - top) / em;
  shape.bottom = std::max(0, bottom - baseline) / em;
  return shape.CapHeight() > 0 ? shape : chart::FaceShape();
}

QString Rows(const chart::FaceShape& s) {
  return QStringLiteral("cap %1..%2, ink %3..%4").arg(s.capTop).arg(s.capBottom).arg(s.top).arg(s.bottom);
}

}  // namespace

class TestFaceShape : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { RegisterFontSubstitutions(); }

  void measuredAsDrawnWhole_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<int>("size");
    // The faces the chart asks for by default and by the other settings'
    // names, and a serif and a condensed face of another maker.
    const char* const faces[] = {"Arial", "ＭＳ 明朝", "ＭＳ ゴシック", "Times New Roman",
                                 "Courier New", "DejaVu Serif", "DejaVu Sans Condensed"};
    for (const char* face : faces) {
      const QString name = QString::fromUtf8(face);
      const bool japanese = name.startsWith(QStringLiteral("ＭＳ"));
      for (int size : {chart::kCachedMeasureSize, chart::kOutlineMeasureSize})
        QTest::addRow("%s %d", face, size) << name << japanese << size;
    }
  }
  void measuredAsDrawnWhole() {
    QFETCH(QString, face);
    QFETCH(bool, japanese);
    QFETCH(int, size);
    const QString family = ResolvedFamily(face);
    if (!QFontDatabase::families().contains(family)) QSKIP("face not installed");
    // ShapeOf takes the size a face is drawn at: one of each kind.
    const qreal drawnAt = size == chart::kCachedMeasureSize ? 20 : 300;
    for (bool bold : {false, true}) {
      const chart::FaceShape measured = chart::ShapeOf(family, bold, japanese, drawnAt);
      const chart::FaceShape drawn = DrawnShape(family, bold, japanese, size);
      QVERIFY2(measured.capTop == drawn.capTop && measured.capBottom == drawn.capBottom &&
                   measured.top == drawn.top && measured.bottom == drawn.bottom,
               qPrintable(QStringLiteral("%1%2: measured %3, drawn %4")
                              .arg(family, bold ? QStringLiteral(" bold") : QString(),
                                   Rows(measured), Rows(drawn))));
    }
  }
};

QTEST_MAIN(TestFaceShape)
#include "tst_faceshape.moc"
