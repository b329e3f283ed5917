// The pedigree chart: its geometry as plain functions, and the view
// rendered into images of two sizes, read back pixel by pixel.
#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <tuple>

#include "settings/keys.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/chart_geometry.h"
#include "view/name_fit.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::Sjis;
using guitest::TestDatabase;
using namespace guitest::colour;

namespace {

QImage RenderView(const CPedigreeView& view, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::green);  // anything the view leaves unpainted shows
  QPainter painter(&image);
  view.Render(painter, size);
  return image;
}

// The pixel of chart point (x, y) on an image of the view.
QRgb At(const QImage& image, int x, int y) {
  return image.pixel(chart::ToDeviceX(x, image.width()), chart::ToDeviceY(y, image.height())) |
         0xFF000000;
}

// Text is antialiased: a pixel counts as ink of a colour when it is close
// to it (the band colours are far from both black and dark red). The
// stems of a year at ten pixels come out dark grey in Liberation Sans 2.
bool IsInk(QRgb pixel, QRgb colour) {
  return qAbs(qRed(pixel) - qRed(colour)) < 64 && qAbs(qGreen(pixel) - qGreen(colour)) < 64 &&
         qAbs(qBlue(pixel) - qBlue(colour)) < 64;
}

int CountColour(const QImage& image, const chart::Rect& chartRect, QRgb colour) {
  const chart::Rect r = chart::ToDevice(chartRect, image.width(), image.height());
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += IsInk(image.pixel(x, y), colour);
  return n;
}

}  // namespace

Q_DECLARE_METATYPE(chart::Rect)

class TestChart : public QObject {
  Q_OBJECT

 private slots:
  // --- geometry ------------------------------------------------------------
  void generations_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("generation");
    QTest::addColumn<int>("band");
    QTest::newRow("sire") << 1 << 1 << 0;
    QTest::newRow("dam") << 2 << 1 << 1;
    QTest::newRow("first of gen 3") << 7 << 3 << 0;
    QTest::newRow("last of gen 4") << 30 << 4 << 15;
    QTest::newRow("first of gen 5") << 31 << 5 << 0;
    QTest::newRow("last") << 62 << 5 << 31;
  }
  void generations() {
    QFETCH(int, index);
    QFETCH(int, generation);
    QFETCH(int, band);
    QCOMPARE(zelkova::GenerationOfIndex(index), generation);
    QCOMPARE(chart::BandOf(index), band);
  }

  void nameBoxes_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<chart::Rect>("box");
    QTest::newRow("1") << 1 << chart::Rect{10, 480, 390, 544};
    QTest::newRow("2") << 2 << chart::Rect{10, 1504, 390, 1568};
    QTest::newRow("7") << 7 << chart::Rect{810, 96, 1190, 160};
    QTest::newRow("31 fills its band") << 31 << chart::Rect{1610, 0, 1990, 64};
    QTest::newRow("62 fills its band") << 62 << chart::Rect{1610, 1984, 1990, 2048};
  }
  void nameBoxes() {
    QFETCH(int, index);
    QFETCH(chart::Rect, box);
    QCOMPARE(chart::NameBox(index), box);
  }

  void yearUnderName() {
    QCOMPARE(chart::YearOrigin(1), (chart::Point{112, 544}));
    QCOMPARE(chart::YearOrigin(14), (chart::Point{912, 1952}));
  }

  void linesByLevel() {
    const std::vector<chart::Line> lines = chart::Lines();
    QCOMPARE(int(lines.size()), 4 + 1 + 2 + 4 + 8);
    QCOMPARE(lines[0], (chart::Line{{400, 0}, {400, 2048}, chart::Pen::kSolid}));
    QCOMPARE(lines[1], (chart::Line{{0, 1024}, {2000, 1024}, chart::Pen::kSolidThick}));
    QCOMPARE(lines[2], (chart::Line{{800, 0}, {800, 2048}, chart::Pen::kSolid}));
    QCOMPARE(lines[3], (chart::Line{{400, 512}, {2000, 512}, chart::Pen::kSolid}));
    QCOMPARE(lines[6], (chart::Line{{800, 256}, {2000, 256}, chart::Pen::kDot}));
    QCOMPARE(lines.back(), (chart::Line{{1200, 1920}, {2000, 1920}, chart::Pen::kDashDotDot}));
    for (const chart::Line& line : lines) {
      QVERIFY(line.from.x != 0 || line.from.y != 0);  // no line along an edge
      if (line.from.x == line.to.x) QVERIFY(line.from.x > 0 && line.from.x < 2000);
      if (line.from.y == line.to.y) QVERIFY(line.from.y % 128 == 0 && line.from.y % 2048 != 0);
    }
  }

  void subjectBoxAndShadow() {
    QCOMPARE(chart::SubjectShadow(100), (chart::Rect{30, 992, 170, 1076}));
    QCOMPARE(chart::SubjectBox(100), (chart::Rect{23, 982, 163, 1066}));
  }

  void japaneseNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("japanese");
    QTest::newRow("katakana start") << QByteArray("\xB1\x41\x42") << true;      // ｱAB
    QTest::newRow("katakana end") << QByteArray("\xDD") << true;               // ﾝ
    QTest::newRow("sign start is not enough") << QByteArray("\xA6\xB1") << true;  // ｦｱ: byte before last 0xA6
    QTest::newRow("ascii") << QByteArray("sirius") << false;
    QTest::newRow("capitals") << QByteArray("SIRIUS II") << false;
    QTest::newRow("full-width") << QByteArray("\x90\xC2\x97\x74") << true;     // 青葉
    QTest::newRow("ends in double-byte") << QByteArray("ab\x82\x60") << true;  // abＡ
    QTest::newRow("one ascii byte") << QByteArray("a") << false;
    QTest::newRow("empty") << QByteArray() << false;
  }
  void japaneseNames() {
    QFETCH(QByteArray, name);
    QFETCH(bool, japanese);
    QCOMPARE(chart::IsJapaneseName(name.toStdString()), japanese);
  }

  void yearTexts_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("four digits") << 1995 << QString("1995");
    QTest::newRow("padded") << 7 << QString("   7");
    QTest::newRow("signed") << 40000 << QString("-25536");
  }
  void yearTexts() {
    QFETCH(int, year);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(chart::YearText(uint16_t(year))), text);
  }

  void deviceMapping() {
    QCOMPARE(chart::ToDeviceX(400, 1000), 200);
    QCOMPARE(chart::ToDeviceX(2000, 777), 777);
    QCOMPARE(chart::ToDeviceY(1024, 301), 151);  // 150.5 rounds up
    QCOMPARE(chart::FontPixelHeight(1024), 32);
    QCOMPARE(chart::FontPixelHeight(10), 1);
    QCOMPARE(chart::LinePixelWidth(7, 2048), 7);
    QCOMPARE(chart::LinePixelWidth(7, 100), 1);
  }

  // --- the view ------------------------------------------------------------
  void fontsRepairedOnlyWhenEmpty() {
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    {
      CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
      QCOMPARE(view.m_strEngFont, std::string("Arial"));
      QCOMPARE(FromSjis(view.m_strJpnFont, SjisText::kProgram), QString::fromUtf8("ＭＳ 明朝"));
    }
    namespace keys = zelkova::keys;
    QCOMPARE(fx.Profile().GetProfileString(keys::kEnviron, keys::kEngFont, ""), std::string("Arial"));
    QCOMPARE(fx.Profile().GetProfileString(keys::kEnviron, keys::kJpnFont, ""),
             Sjis("ＭＳ 明朝"));
    fx.Profile().WriteProfileString(keys::kEnviron, keys::kEngFont, "DejaVu Sans");
    CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
    QCOMPARE(view.m_strEngFont, std::string("DejaVu Sans"));
    QCOMPARE(fx.Profile().GetProfileString(keys::kEnviron, keys::kEngFont, ""),
             std::string("DejaVu Sans"));
  }

  void whiteAndSilentBeforeFirstPedigree() {
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));  // the document holds a pedigree, the view has shown none
    CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
    view.resize(400, 300);
    const QImage image = view.grab().toImage();
    for (int y = 0; y < image.height(); y += 7)
      for (int x = 0; x < image.width(); x += 7) QCOMPARE(image.pixel(x, y) | 0xFF000000, kWhite);
    QCOMPARE(fx.Host().m_nPaneWrites, 0);
  }

  // The panes are written when the shown horse changes, before any paint
  // and without one; a paint writes nothing.
  void panesFollowStateNotPaint() {
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));
    CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
    view.m_bPedigree = 1;
    view.resize(400, 300);
    view.grab();
    QCOMPARE(fx.Host().m_nPaneWrites, 0);

    fx.Notifier().m_answers = {zelkova::IDYES};
    view.MoveToAncestorAt(QPoint(10, 10), view.size());  // the sire, ﾀｲｾｲ
    QCOMPARE(FromSjis(fx.Pedigree().SubjectName(), SjisText::kProgram), QString::fromUtf8("ﾀｲｾｲ"));
    QCOMPARE(fx.Host().m_pane[1], QString::fromUtf8("← ｱｵｿﾞﾗ"));
    QCOMPARE(fx.Host().m_pane[2], QString::fromUtf8("種牡馬"));
    const int writes = fx.Host().m_nPaneWrites;
    QVERIFY(writes > 0);
    view.grab();
    QCOMPARE(fx.Host().m_nPaneWrites, writes);

    view.OnCommand(cmd::kBack);
    QCOMPARE(fx.Host().m_pane[1], QString(25, ' '));
    QCOMPARE(fx.Host().m_pane[2], QString::fromUtf8("現役馬"));
  }

  // On a device of pixel ratio 2 the chart is laid out on its pixels: the
  // very picture of a ratio-1 image of twice the size, not an enlarged
  // ratio-1 image. Bands and lines keep their colours at corresponding
  // places, the level-0 line is twice as thick, width-1 lines stay one
  // device pixel.
  void renderedAtDevicePixels() {
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));
    CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
    view.m_bPedigree = 1;
    const QSize logical(1000, 878);  // level-0 line: 3 pixels at 1, 6 at 2
    QImage sharp(logical * 2, QImage::Format_RGB32);
    sharp.setDevicePixelRatio(2);
    sharp.fill(Qt::green);
    {
      QPainter painter(&sharp);
      view.Render(painter, logical);
    }
    sharp.setDevicePixelRatio(1);
    QCOMPARE(sharp, RenderView(view, logical * 2));
    const QImage low = RenderView(view, logical);
    QVERIFY(sharp != low.scaled(logical * 2));

    for (auto [x, y, colour] : {std::tuple{200, 200, kSire}, {200, 1800, kDam},
                                {1995, 32, kSire}, {1995, 96, kDam}, {400, 40, kBlue},
                                {500, 512, kBlue}, {31, 1024, kWhite}}) {
      QCOMPARE(At(low, x, y), colour);
      QCOMPARE(At(sharp, x, y), colour);
    }
    // Runs of blue pixels across each line, at 1 and at 2.
    auto run = [](const QImage& image, QPoint from, QPoint step) {
      int n = 0;
      for (QPoint p = from; image.valid(p); p += step) {
        if ((image.pixel(p) | 0xFF000000) == kBlue) {
          ++n;
        } else if (n > 0) {
          break;
        }
      }
      return n;
    };
    auto column = [](const QImage& image, int x, int y) {
      return QPoint(chart::ToDeviceX(x, image.width()), chart::ToDeviceY(y, image.height()));
    };
    // Level 0 (y = 1024, from x = 500 down from y = 1000).
    QCOMPARE(run(low, column(low, 500, 1000), {0, 1}), 3);
    QCOMPARE(run(sharp, column(sharp, 500, 1000), {0, 1}), 6);
    // Level 1 (y = 512) and the column edge at x = 800: one device pixel.
    for (const QImage* image : std::initializer_list<const QImage*>{&low, &sharp}) {
      QCOMPARE(run(*image, column(*image, 500, 480), {0, 1}), 1);
      QCOMPARE(run(*image, column(*image, 780, 40), {1, 0}), 1);
    }
  }

  // The view on the screen paints through the same device-pixel layout.
  void widgetPaintsAtDevicePixels() {
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));
    CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
    view.m_bPedigree = 1;
    view.resize(500, 439);
    QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    QCOMPARE(image.size(), view.size() * ratio);
    image.setDevicePixelRatio(1);
    QCOMPARE(image, RenderView(view, view.size() * ratio));
  }

  void chartPixels_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1000x1024") << QSize(1000, 1024);
    QTest::newRow("700x400 stretched") << QSize(700, 400);
  }
  void chartPixels() {
    QFETCH(QSize, size);
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));
    CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
    view.m_bPedigree = 1;
    const QImage image = RenderView(view, size);
    if (qEnvironmentVariableIsSet("ZELKOVA_CHART_DUMP")) {
      image.save(qEnvironmentVariable("ZELKOVA_CHART_DUMP") + QString("/chart-%1x%2.png").arg(size.width()).arg(size.height()));
    }

    // Bands: sires above dams in every column, edge to edge.
    QCOMPARE(At(image, 200, 200), kSire);
    QCOMPARE(At(image, 200, 1800), kDam);
    QCOMPARE(At(image, 1995, 32), kSire);
    QCOMPARE(At(image, 1995, 96), kDam);
    QCOMPARE(image.pixel(image.width() - 1, 0) | 0xFF000000, kSire);
    QCOMPARE(image.pixel(image.width() - 1, image.height() - 1) | 0xFF000000, kDam);

    // Blue column edges; nothing at x = 0 or along the right edge.
    for (int x : {400, 800, 1200, 1600}) QCOMPARE(At(image, x, 40), kBlue);
    QVERIFY((image.pixel(0, chart::ToDeviceY(40, size.height())) | 0xFF000000) != kBlue);
    QVERIFY((image.pixel(size.width() - 1, chart::ToDeviceY(40, size.height())) | 0xFF000000) != kBlue);
    // Level lines start at their column: 512 is blue from x = 400 on only.
    QCOMPARE(At(image, 300, 512), kSire);
    QCOMPARE(At(image, 500, 512), kBlue);
    // No line between the two ancestors of a pair in the last column.
    QCOMPARE(At(image, 1995, 64), kDam);
    // The level-0 line is 7 chart units thick.
    // At x = 500 a column of pixels crosses the level-0 line and the two
    // one-pixel lines of level 1.
    const int x = chart::ToDeviceX(500, size.width());
    int thick = 0;
    for (int y = 0; y < size.height(); ++y) thick += (image.pixel(x, y) | 0xFF000000) == kBlue;
    QVERIFY2(qAbs(thick - 2 - chart::LinePixelWidth(7, size.height())) <= 1,
             qPrintable(QString::number(thick)));
    // The dotted line of level 2 has gaps, the solid line of level 1 none.
    int dotted = 0, solid = 0;
    const int y256 = chart::ToDeviceY(256, size.height());
    const int y512 = chart::ToDeviceY(512, size.height());
    for (int px = chart::ToDeviceX(1200, size.width()) + 1; px < chart::ToDeviceX(1600, size.width()); ++px) {
      dotted += (image.pixel(px, y256) | 0xFF000000) == kBlue;
      solid += (image.pixel(px, y512) | 0xFF000000) == kBlue;
    }
    const int span = chart::ToDeviceX(1600, size.width()) - chart::ToDeviceX(1200, size.width()) - 1;
    QCOMPARE(solid, span);
    QVERIFY(dotted > span / 4 && dotted < span * 3 / 4);

    // Names: sirius (index 3) and ﾊﾅｺ (index 4) occur twice: dark red;
    // ﾀｲｾｲ (index 1) once: black.
    QVERIFY(CountColour(image, chart::NameBox(3), kDarkRed) > 0);
    QVERIFY(CountColour(image, chart::NameBox(4), kDarkRed) > 0);
    QCOMPARE(CountColour(image, chart::NameBox(1), kDarkRed), 0);
    QVERIFY(CountColour(image, chart::NameBox(1), kBlack) > 0);
    // Years under the names of generations 1 to 3, none in generation 4.
    const chart::Point yearAt = chart::YearOrigin(1);
    QVERIFY(CountColour(image, chart::Rect{yearAt.x, yearAt.y, yearAt.x + 200, yearAt.y + 64}, kBlack) > 0);
    const chart::Rect box15 = chart::NameBox(15);
    QCOMPARE(CountColour(image, chart::Rect{box15.left, box15.bottom, box15.right, box15.bottom + 32}, kBlack), 0);

    // Subject box: white over the level-0 line, its shadow 7 units right
    // and 10 units down, in black.
    QCOMPARE(At(image, 31, 1024), kWhite);
    QCOMPARE(At(image, 50, 1066), kBlack);                    // shadow below the box
    QVERIFY(At(image, 25, 1070) != kBlack);                    // left of the shadow
    const int row = chart::ToDeviceY(1070, size.height());
    int right = -1;
    for (int px = 0; px < chart::ToDeviceX(400, size.width()); ++px)
      if ((image.pixel(px, row) | 0xFF000000) == kBlack) right = px;
    QVERIFY(right > chart::ToDeviceX(70, size.width()));
    QCOMPARE(image.pixel(right, chart::ToDeviceY(996, size.height())) | 0xFF000000, kBlack);
    QVERIFY((image.pixel(right, chart::ToDeviceY(986, size.height())) | 0xFF000000) != kBlack);
    QVERIFY((image.pixel(right + 1, chart::ToDeviceY(1020, size.height())) | 0xFF000000) != kBlack);
  }

  // Names in the Latin face or the Japanese face by the name itself, bold
  // for a repeated ancestor; years in the Latin face; the subject's name in
  // the face of its kind, never bold, its year in the Latin face. The faces
  // of both kinds share one size rule, so a change of one face may move
  // the other's size: each kind is told by the face it is drawn in.
  void fontsFollowNameKindAndDuplicates() {
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));  // 1 ﾀｲｾｲ, 2 moonlight once; 3 sirius, 4 ﾊﾅｺ twice
    const QSize size(1000, 1024);
    auto render = [&](const char* eng, const char* jpn) {
      CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
      view.m_bPedigree = 1;
      view.m_strEngFont = eng;
      view.m_strJpnFont = jpn;
      return RenderView(view, size);
    };
    auto part = [&](const QImage& image, const chart::Rect& r) {
      const chart::Rect d = chart::ToDevice(r, size.width(), size.height());
      return image.copy(d.left, d.top, d.right - d.left, d.bottom - d.top);
    };
    auto year = [](int index) {
      const chart::Point at = chart::YearOrigin(index);
      return chart::Rect{at.x, at.y, at.x + 200, at.y + 64};
    };
    const chart::Rect subject{40, 992, 400, 1056};
    const QImage base = render("DejaVu Sans", "IPAMincho");
    const QImage latin = render("DejaVu Serif", "IPAMincho");
    const QImage japanese = render("DejaVu Sans", "IPAGothic");
    for (int index : {2, 3})  // English names
      QVERIFY(part(base, chart::NameBox(index)) != part(latin, chart::NameBox(index)));
    for (int index : {1, 4}) {  // Japanese names
      QVERIFY(part(base, chart::NameBox(index)) != part(japanese, chart::NameBox(index)));
      QVERIFY(part(base, year(index)) != part(latin, year(index)));
    }
    QVERIFY(part(base, subject) != part(latin, subject));     // its year
    QVERIFY(part(base, subject) != part(japanese, subject));  // its name
    QImage dummy(1, 1, QImage::Format_RGB32);
    const chart::CNameFit fit(size, &dummy, "DejaVu Sans", "IPAMincho");
    const auto& d = fx.Pedigree();
    for (int index : {1, 2, 3, 4}) {
      const QFont font = fit.Place(index, d.Name(index), d.DupGroup(index) != 0).text.font;
      QCOMPARE(font.family(), QString(index == 1 || index == 4 ? "IPAMincho" : "DejaVu Sans"));
      QCOMPARE(font.bold(), d.DupGroup(index) != 0);
    }

    // The same name bold while it is repeated, normal once it is not.
    auto ink = [&](const QImage& image, int index) {
      return CountColour(image, chart::NameBox(index), kDarkRed) +
             CountColour(image, chart::NameBox(index), kBlack);
    };
    zelkova::testing::EditShown(fx.Doc()).m_aAncestor[3].m_nDupGroup = 0;
    zelkova::testing::EditShown(fx.Doc()).m_aAncestor[4].m_nDupGroup = 0;
    const QImage single = render("DejaVu Sans", "IPAMincho");
    for (int index : {3, 4}) {
      QCOMPARE(CountColour(single, chart::NameBox(index), kDarkRed), 0);
      QVERIFY2(ink(base, index) > ink(single, index) * 11 / 10,
               qPrintable(QString("%1: %2 %3").arg(index).arg(ink(base, index)).arg(ink(single, index))));
    }
  }

  void tinyAreasAndShortArraysAreSafe() {
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));
    CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
    view.m_bPedigree = 1;
    for (QSize size : {QSize(1, 1), QSize(3, 2), QSize(2000, 7)}) {
      const QImage image = RenderView(view, size);
      QCOMPARE(image.size(), size);
    }
    // A three-generation build has no fifth column to draw: white only.
    QVERIFY(fx.Doc().OpenSubject({zelkova::kInTraining, fx.PositionOf(2, "ｱｵｿﾞﾗ")}, 3));
    QCOMPARE(int(fx.Pedigree().Size()), 15);
    const QImage image = RenderView(view, QSize(200, 100));
    QCOMPARE(image.pixel(100, 50) | 0xFF000000, kWhite);
  }

  void longNameCutAtItsBox() {
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));
    zelkova::testing::EditShown(fx.Doc()).m_aAncestor[1].m_strName = std::string(25, 'W');
    CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
    view.m_bPedigree = 1;
    const QImage image = RenderView(view, QSize(500, 1024));
    // The 10 units between the box and the column edge keep the band colour.
    QCOMPARE(At(image, 394, 512), kSire);
    QVERIFY(CountColour(image, chart::Rect{300, 480, 390, 544}, kBlack) > 0);
  }

  void focusSteps_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("down");
    QTest::newRow("sire") << 1 << 1 << 3 << 1 << 2;
    QTest::newRow("dam") << 2 << 2 << 5 << 1 << 2;
    QTest::newRow("generation 2") << 4 << 1 << 9 << 3 << 5;
    QTest::newRow("dam side of generation 3") << 12 << 5 << 25 << 11 << 13;
    QTest::newRow("first of generation 5") << 31 << 15 << 31 << 31 << 32;
    QTest::newRow("last") << 62 << 30 << 62 << 61 << 62;
  }
  void focusSteps() {
    QFETCH(int, from);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, up);
    QFETCH(int, down);
    QCOMPARE(chart::StepFocus(from, chart::Step::kLeft), left);
    QCOMPARE(chart::StepFocus(from, chart::Step::kRight), right);
    QCOMPARE(chart::StepFocus(from, chart::Step::kUp), up);
    QCOMPARE(chart::StepFocus(from, chart::Step::kDown), down);
  }

  // Assistive technology sees one child per ancestor box: name, year and
  // whose sire or dam it is, read from the document.
  void ancestorsForAssistiveTechnology() {
    CGuiFixture fx{TestDatabase::kChart};
    QVERIFY2(fx.IsValid(), fx.Error().c_str());
    QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));
    CPedigreeView view(fx.Doc(), fx.Profile(), fx.Host());
    view.resize(1000, 640);
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(chart);
    QCOMPARE(chart->childCount(), 0);  // no chart shown yet
    view.m_bPedigree = 1;
    QCOMPARE(chart->childCount(), 62);
    struct Row {
      int index;
      const char *name, *year, *description;
    };
    for (const Row& r : {Row{1, "ﾀｲｾｲ", "2000", "ｱｵｿﾞﾗの父"}, Row{2, "Moonlight", "2003", "ｱｵｿﾞﾗの母"},
                         Row{4, "ﾊﾅｺ", "1990", "ﾀｲｾｲの母"}, Row{9, "ｱｹﾎﾞﾉ", "1972", "ﾊﾅｺの父"}}) {
      QAccessibleInterface* box = chart->child(r.index - 1);
      QVERIFY(box);
      QCOMPARE(box->text(QAccessible::Name), QString::fromUtf8(r.name));
      QCOMPARE(box->text(QAccessible::Value), QString::fromUtf8(r.year));
      QCOMPARE(box->text(QAccessible::Description), QString::fromUtf8(r.description));
      QCOMPARE(box->parent(), chart);
      QCOMPARE(chart->indexOfChild(box), r.index - 1);
      const chart::Rect nameBox = chart::ToDevice(chart::NameBox(r.index), 1000, 640);
      QCOMPARE(box->rect().topLeft(), view.mapToGlobal(QPoint(nameBox.left, nameBox.top)));
      QCOMPARE(chart->childAt(box->rect().center().x(), box->rect().center().y()), box);
    }
    QVERIFY(!chart->child(62));
  }
};

QTEST_MAIN(TestChart)
#include "tst_chart.moc"
