// Sire lines (系統) on the chart: the palette's tints distinct and readable,
// every box tinted by the nearest line sire up its male line (also one
// read beyond the chart's generations), the legend of the lines present
// below the chart and in the files, the list kept in the settings, and
// 系統色の設定 driven with keys and clicks: the starting list offered, a
// stallion added by name, a tint chosen, the order changed, one removed.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "database/sire_lines.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/horse_lookup.h"
#include "dialogs/line_colours_dlg.h"
#include "resources/line_colours_template.h"
#include "resources/strings.h"
#include "settings/keys.h"
#include "settings/line_sires.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/chart_export.h"
#include "view/chart_geometry.h"
#include "view/chart_legend.h"
#include "view/chart_share.h"
#include "view/line_palette.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::OnNextModal;
using guitest::TestDatabase;
using namespace guitest::colour;
namespace keys = zelkova::keys;
namespace ids = res::dlg123;

namespace {

const QSize kViewSize(1000, 700);

// CIELAB of an sRGB colour (D65), for the distances between tints.
struct Lab {
  double l, a, b;
};
Lab ToLab(QRgb c) {
  auto linear = [](int v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  const double r = linear(qRed(c)), g = linear(qGreen(c)), b = linear(qBlue(c));
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return Lab{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
double DeltaE(QRgb p, QRgb q) {
  const Lab a = ToLab(p), b = ToLab(q);
  return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// The deep horse shown in a view at `generations`, its dialogs registered.
struct Lines {
  CGuiFixture fx{TestDatabase::kChart};
  std::unique_ptr<CPedigreeView> view;
  bool Open(int generations) {
    view = guitest::DeepView(fx, generations, kViewSize);
    if (!view) return false;
    RegisterDialogCommands(*view, fx.Doc());
    RegisterShareCommands(*view, fx.Doc());
    return view->m_bPedigree == 1;
  }
  // The line sire of the horse at `index`, with the palette's tint `tint`.
  zelkova::LineSire Sire(int index, int tint) const {
    return {fx.Pedigree().Pos(size_t(index)), chart::LinePalette()[size_t(tint)] & 0xFFFFFF,
            fx.Pedigree().Name(size_t(index))};
  }
  QString Name(int index) const { return FromSjis(fx.Pedigree().Name(size_t(index)), SjisText::kFromFiles); }
};

// The colour of a band's corner away from its name, in a render of `size`.
QRgb BandColour(const QImage& image, int index, int generations) {
  const chart::Rect band = chart::ToDevice(
      chart::Band(zelkova::GenerationOfIndex(index) - 1, chart::BandOf(index), generations),
      image.width(), image.height(), generations);
  return image.pixel(band.left + 2, band.top + 1) | 0xFF000000;
}

QImage Render(const CPedigreeView& view, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  view.Render(painter, size);
  return image;
}

bool IsText(QRgb p) { return qRed(p) < 170 && qGreen(p) < 110 && qBlue(p) < 110; }

// Closes a dialog still open when a check inside it failed.
struct Closer {
  QDialog* dialog;
  ~Closer() {
    if (dialog && dialog->isVisible()) dialog->reject();
  }
};

}  // namespace

class TestSireLines : public QObject {
  Q_OBJECT

 private slots:
  void paletteDistinctAndReadable() {
    const auto palette = chart::LinePalette();
    QCOMPARE(int(palette.size()), 32);
    for (size_t i = 0; i < palette.size(); ++i) {
      const QRgb c = palette[i];
      QCOMPARE(qAlpha(c), 255);
      QVERIFY2(chart::ContrastRatio(c, kBlack) >= 8, qPrintable(QString::number(c, 16)));
      QVERIFY2(chart::ContrastRatio(c, kDarkRed) >= 5, qPrintable(QString::number(c, 16)));
      QCOMPARE(chart::ReadableTint(c), c);  // the palette needs no lightening
      for (QRgb other : {kSire, kDam, kWhite})
        QVERIFY2(DeltaE(c, other) >= 15, qPrintable(QString::number(c, 16)));
      for (size_t j = i + 1; j < palette.size(); ++j)
        QVERIFY2(DeltaE(c, palette[j]) >= 15,
                 qPrintable(QString("%1 %2").arg(c, 0, 16).arg(palette[j], 0, 16)));
    }
    // A colour of a settings file edited by hand is drawn light enough.
    for (QRgb dark : {qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 0, 255)})
      QVERIFY(chart::ContrastRatio(chart::ReadableTint(dark), kDarkRed) >= chart::kLeastTintContrast);
    QCOMPARE(chart::NextLineTint({}), palette[0]);
    QCOMPARE(chart::NextLineTint({palette[0] & 0xFFFFFF, palette[2] & 0xFFFFFF}), palette[1]);
  }

  // One line sire in the chart, one beyond it: every box whose male line
  // reaches one is tinted by the nearest; the others keep the sire's and
  // the dam's colours; the names stay drawn; the legend lists both.
  void boxesTintedByTheNearestLineSire() {
    Lines t;
    QVERIFY(t.Open(5));
    const auto [twice, again] = guitest::TwiceSeenIndexes(9);
    // "twice seen" stands at 511 and 767 of nine generations: beyond five.
    zelkova::LineSire beyond{t.fx.PositionOf(0, "twice seen"), chart::LinePalette()[3] & 0xFFFFFF,
                             ToSjis(QStringLiteral("Twice Seen"))};
    t.view->SetLineSires({beyond, t.Sire(7, 20)});
    const QImage image = Render(*t.view, kViewSize);
    const QRgb near = chart::LinePalette()[20], far = chart::LinePalette()[3];
    // 7 heads its line, and 3 and 1 are its sons' boxes.
    for (int a : {1, 3, 7}) QCOMPARE(BandColour(image, a, 5), near);
    // Up from 7 the male line reaches twice seen at 511; from 47 at 767.
    for (int a : {15, 31, 2, 5, 11, 23, 47}) QCOMPARE(BandColour(image, a, 5), far);
    for (int a : {4, 8, 9, 16}) QCOMPARE(BandColour(image, a, 5), zelkova::IsSire(a) ? kSire : kDam);
    for (int a : {1, 7, 31, 47}) {
      const chart::Rect box = chart::ToDevice(chart::NameBox(a), kViewSize.width(), kViewSize.height());
      int ink = 0;
      for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) ink += IsText(image.pixel(x, y));
      QVERIFY2(ink > 0, qPrintable(t.Name(a)));
    }
    const QList<chart::LegendEntry> legend = t.view->Lines().legend;
    QCOMPARE(legend.size(), 2);
    QCOMPARE(legend[0], (chart::LegendEntry{far, QStringLiteral("Twice Seen")}));
    QCOMPARE(legend[1], (chart::LegendEntry{near, t.Name(7)}));
    // The window shows the legend below the chart, the chart above it.
    t.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.view.get()));
    const QRect strip = t.view->LegendArea();
    QVERIFY(!strip.isEmpty());
    QCOMPARE(t.view->ChartViewport().bottom() + 1, strip.top());
    QImage shown = t.view->grab().toImage();
    shown.setDevicePixelRatio(1);
    const qreal ratio = t.view->devicePixelRatioF();
    int swatch[2] = {0, 0};
    for (int y = qCeil(strip.top() * ratio); y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb p = shown.pixel(x, y) | 0xFF000000;
        swatch[0] += p == far;
        swatch[1] += p == near;
      }
    QVERIFY(swatch[0] > 0 && swatch[1] > 0);
    // No line sire up any male line: the chart of the Parts, no legend.
    t.view->SetLineSires({});
    QVERIFY(t.view->LegendArea().isEmpty());
    QCOMPARE(BandColour(Render(*t.view, kViewSize), 1, 5), kSire);
  }

  // The list is kept in the settings and read by the next view; nine
  // generations are tinted as five are.
  void listKeptAndDeepChartTinted() {
    Lines t;
    QVERIFY(t.Open(9));
    t.view->SetLineSires({t.Sire(255, 6)});
    const std::vector<zelkova::LineSire> kept = zelkova::ReadLineSires(t.fx.Profile());
    QCOMPARE(kept.size(), size_t(1));
    QCOMPARE(kept[0].pos, t.fx.Pedigree().Pos(255));
    CPedigreeView next(t.fx.Doc(), t.fx.Profile(), t.fx.Host());
    QCOMPARE(next.LineSires(), kept);
    const QSize size = t.view->ReadableChartSize(9);
    const QImage image = Render(*t.view, size);
    for (int a : {255, 127, 63, 31, 15, 7, 3, 1}) QCOMPARE(BandColour(image, a, 9), chart::LinePalette()[6]);
    QCOMPARE(BandColour(image, 511, 9), kSire);  // above the line sire
    QCOMPARE(BandColour(image, 256, 9), kDam);   // 255's dam's own sire is another
  }

  // The files carry the tints and the legend: the clipboard's image, and a
  // PDF read with pdftotext.
  void exportsCarryTheLines() {
    Lines t;
    QVERIFY(t.Open(6));
    t.view->SetLineSires({t.Sire(3, 12)});
    t.view->OnCommand(cmd::kCopy);
    const QImage copied = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
    const QSize chart = chartexport::ReadableChartSize(
        chartexport::ChartPicture{t.fx.Pedigree(), t.view->m_strEngFont, t.view->m_strJpnFont, {}},
        t.view->size() * t.view->devicePixelRatioF());
    QImage chartPart = copied.copy(QRect(QPoint(0, 0), chart));
    QCOMPARE(BandColour(chartPart, 3, 6), chart::LinePalette()[12]);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lines.pdf");
    SetImageSaveChooser([&pdf](QWidget*, const QString&, QSize offered) {
      return std::optional<ImageSaveChoice>(ImageSaveChoice{pdf, chartexport::Format::kPdf, offered.width()});
    });
    t.view->OnCommand(cmd::kSaveImage);
    SetImageSaveChooser({});
    QProcess text;
    text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    QVERIFY(text.waitForFinished(60000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(read.contains(chart::LegendLabel()) && read.contains(t.Name(3)), qPrintable(read.left(300)));
  }

  // 系統色の設定 on an empty list offers the starting list: the stallion four
  // sires up from the one horse in training; OK keeps it.
  void startingListOffered() {
    Lines t;
    QVERIFY(t.Open(5));
    QStringList listed;
    QString note;
    OnNextModal([&](QWidget* modal) {
      auto* dlg = qobject_cast<CLineColoursDlg*>(modal);
      const Closer closer{dlg};
      QVERIFY(dlg);
      QVERIFY(dlg->OffersStartingList());
      auto* lines = dlg->Controls().Get<QListWidget>(ids::kLines);
      for (int r = 0; r < lines->count(); ++r) listed << lines->item(r)->text();
      note = dlg->Controls().Get<QLabel>(ids::kNote)->text();
      QTest::mouseClick(dlg->Controls().Get<QPushButton>(zelkova::IDOK), Qt::LeftButton);
    });
    t.view->OnCommand(cmd::kLineColours);
    QCOMPARE(listed, QStringList{t.Name(15)});
    QCOMPARE(note, res::LoadString(res::kIdsLinesStarting));
    QCOMPARE(t.view->LineSires().size(), size_t(1));
    QCOMPARE(t.view->LineSires()[0].pos, t.fx.Pedigree().Pos(15));
    QCOMPARE(zelkova::ReadLineSires(t.fx.Profile()), t.view->LineSires());
  }

  // Add by name (typed whole, then chosen from the list), a tint from the
  // palette, the order changed, one removed; a stallion listed twice and a
  // missing one refused with a word under the list; Cancel keeps all.
  void listEditedWithKeysAndClicks() {
    Lines t;
    QVERIFY(t.Open(5));
    t.view->SetLineSires({t.Sire(7, 0)});
    const std::vector<zelkova::LineSire> before = t.view->LineSires();
    // Cancel first: nothing changes.
    OnNextModal([&](QWidget* modal) {
      auto* dlg = qobject_cast<CLineColoursDlg*>(modal);
      const Closer closer{dlg};
      QVERIFY(dlg && !dlg->OffersStartingList());
      QTest::keyClicks(dlg->Controls().Get<QLineEdit>(ids::kName), "golden ad");
      QTest::mouseClick(dlg->Controls().Get<QPushButton>(ids::kAdd), Qt::LeftButton);
      QCOMPARE(dlg->Sires().size(), size_t(2));
      QTest::mouseClick(dlg->Controls().Get<QPushButton>(zelkova::IDCANCEL), Qt::LeftButton);
    });
    t.view->OnCommand(cmd::kLineColours);
    QCOMPARE(t.view->LineSires(), before);

    int beeps = 0;
    QString refused, missing;
    OnNextModal([&](QWidget* modal) {
      auto* dlg = qobject_cast<CLineColoursDlg*>(modal);
      const Closer closer{dlg};
      QVERIFY(dlg);
      auto* name = dlg->Controls().Get<QLineEdit>(ids::kName);
      auto* add = dlg->Controls().Get<QPushButton>(ids::kAdd);
      // "golden ad" (index 3) typed whole and added.
      QTest::keyClicks(name, "golden ad");
      QTest::mouseClick(add, Qt::LeftButton);
      QCOMPARE(dlg->Sires().size(), size_t(2));
      QCOMPARE(dlg->Sires()[1].pos, t.fx.Pedigree().Pos(3));
      QCOMPARE(dlg->Sires()[1].rgb, chart::LinePalette()[1] & 0xFFFFFF);  // the next tint free
      // Again: listed already.
      QTest::mouseClick(add, Qt::LeftButton);
      refused = dlg->Lookup().Feedback();
      // A name no stallion has.
      name->setText(QStringLiteral("zzz"));
      QTest::mouseClick(add, Qt::LeftButton);
      missing = dlg->Lookup().Feedback();
      beeps = t.fx.Notifier().m_nBeeps;
      // The tint of the new line from the palette, by click.
      auto* palette = dlg->Controls().Get<QListWidget>(ids::kPalette);
      const QRect square = palette->visualItemRect(palette->item(9));
      QTest::mouseClick(palette->viewport(), Qt::LeftButton, {}, square.center());
      QCOMPARE(dlg->Sires()[1].rgb, chart::LinePalette()[9] & 0xFFFFFF);
      if (qEnvironmentVariableIsSet("ZELKOVA_CHART_DUMP"))
        dlg->grab().save(qEnvironmentVariable("ZELKOVA_CHART_DUMP") + "/line-colours.png");
      // Up: the new line first; then the old one removed by keys.
      QTest::mouseClick(dlg->Controls().Get<QPushButton>(ids::kUp), Qt::LeftButton);
      QCOMPARE(dlg->Sires()[0].pos, t.fx.Pedigree().Pos(3));
      auto* lines = dlg->Controls().Get<QListWidget>(ids::kLines);
      lines->setFocus();
      QTest::keyClick(lines, Qt::Key_Down);
      QTest::mouseClick(dlg->Controls().Get<QPushButton>(ids::kRemove), Qt::LeftButton);
      QCOMPARE(dlg->Sires().size(), size_t(1));
      QCOMPARE(dlg->Controls().Get<QLabel>(ids::kNote)->text(),
               res::LoadString(res::kIdsLinesCount).arg(1).arg(32));
      QTest::mouseClick(dlg->Controls().Get<QPushButton>(zelkova::IDOK), Qt::LeftButton);
    });
    t.view->OnCommand(cmd::kLineColours);
    QCOMPARE(refused, res::LoadString(res::kIdsLinesListed).arg(t.Name(3)));
    QCOMPARE(missing, res::LoadString(res::kIdsChooseStallion));
    QCOMPARE(beeps, 2);
    QCOMPARE(t.view->LineSires().size(), size_t(1));
    QCOMPARE(t.view->LineSires()[0].pos, t.fx.Pedigree().Pos(3));
    QCOMPARE(t.view->LineSires()[0].rgb, chart::LinePalette()[9] & 0xFFFFFF);
    QCOMPARE(BandColour(Render(*t.view, kViewSize), 3, 5), chart::LinePalette()[9]);
    QCOMPARE(BandColour(Render(*t.view, kViewSize), 7, 5), kSire);
  }

  // A full list takes no 33rd line.
  void fullListRefusesMore() {
    Lines t;
    QVERIFY(t.Open(5));
    std::vector<zelkova::LineSire> full;
    for (int a = 1; full.size() < 32; a += 2) full.push_back(t.Sire(a, int(full.size())));
    t.view->SetLineSires(full);
    QString refused;
    OnNextModal([&](QWidget* modal) {
      auto* dlg = qobject_cast<CLineColoursDlg*>(modal);
      const Closer closer{dlg};
      QVERIFY(dlg);
      QTest::keyClicks(dlg->Controls().Get<QLineEdit>(ids::kName), "twice seen");
      QTest::mouseClick(dlg->Controls().Get<QPushButton>(ids::kAdd), Qt::LeftButton);
      refused = dlg->Lookup().Feedback();
      QCOMPARE(dlg->Sires().size(), size_t(32));
      dlg->reject();
    });
    t.view->OnCommand(cmd::kLineColours);
    QCOMPARE(refused, res::LoadString(res::kIdsLinesFull).arg(32));
  }
};

QTEST_MAIN(TestSireLines)
#include "tst_sirelines.moc"
