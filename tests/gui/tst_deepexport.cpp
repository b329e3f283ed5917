// The deep chart on paper, in files and on the clipboard: an image holds
// the whole chart at a size where no name is smaller than the dialogs'
// smallest font (the SVG drawn by rsvg-convert as the PNG), a PDF of six
// or seven generations is one A3 page with names of 6 points at least,
// one of eight or nine goes over several pages each naming its part (read
// with pdfinfo and pdftotext), and printing gives the same pages.
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "resources/dialog_fonts.h"
#include "settings/keys.h"
#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/chart_export.h"
#include "view/chart_fonts.h"
#include "view/chart_geometry.h"
#include "view/chart_pages.h"
#include "view/chart_share.h"
#include "view/chart_size.h"
#include "view/name_fit.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::TestDatabase;
namespace keys = zelkova::keys;

namespace {

const QDate kDay(2026, 4, 1);

// The deep horse's chart of `generations` built as the document builds it.
struct DeepPicture {
  CGuiFixture fx{TestDatabase::kChart};
  std::unique_ptr<CPedigreeView> view;
  bool Open(int generations) {
    view = guitest::DeepView(fx, generations, QSize(800, 600));
    if (!view) return false;
    RegisterShareCommands(*view, fx.Doc());
    return fx.Pedigree().m_nGenerations == generations;
  }
  chartexport::ChartPicture Picture() const {
    return chartexport::ChartPicture{fx.Pedigree(), view->m_strEngFont, view->m_strJpnFont,
                                     chartexport::MakeChartInfo(fx.Pedigree(), kDay)};
  }
  QString Name(int index) const {
    return FromSjis(fx.Pedigree().Name(size_t(index)), SjisText::kFromFiles);
  }
};

QString Output(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(120000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString PageText(const QString& pdf, int page) {
  return Output(QStringLiteral("pdftotext"),
                {"-enc", "UTF-8", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// Pages and page size as pdfinfo gives them ("842 x 1191 pts (A3)").
std::pair<int, QString> PdfPages(const QString& pdf) {
  const QString info = Output(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+(.*)")).match(info);
  return {pages.captured(1).toInt(), size.captured(1).trimmed()};
}

// An image of the screen's 96 dots per inch, as the image files are drawn.
QImage ScreenImage() {
  QImage probe(1, 1, QImage::Format_RGB32);
  probe.setDotsPerMeterX(qRound(96 / 0.0254));
  probe.setDotsPerMeterY(qRound(96 / 0.0254));
  return probe;
}

bool IsInk(QRgb p) { return qGray(p) < 128 && qBlue(p) < 200; }

int InkIn(const QImage& image, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += IsInk(image.pixel(x, y));
  return n;
}

QRect BoxOn(int index, QSize chart, int generations) {
  const chart::Rect r = chart::ToDevice(chart::NameBox(index, generations), chart.width(),
                                        chart.height(), generations);
  return QRect(QPoint(r.left + 1, r.top + 1), QPoint(r.right - 2, r.bottom - 2));
}

}  // namespace

class TestDeepExport : public QObject {
  Q_OBJECT

 private slots:
  // At any depth the image holds the whole chart, at least its readable
  // size; five generations keep the size asked for.
  void imageHoldsTheWholeChartReadable() {
    for (int g = 5; g <= 9; ++g) {
      DeepPicture d;
      QVERIFY(d.Open(g));
      const chartexport::ChartPicture picture = d.Picture();
      const QSize asked(1200, 800);
      const QSize chart = chartexport::ReadableChartSize(picture, asked);
      if (g == 5) {
        QCOMPARE(chart, asked);
        continue;
      }
      QVERIFY(chart.width() >= asked.width() && chart.height() > asked.height());
      const QImage image = chartexport::PictureImage(picture, asked);
      QCOMPARE(image.size(), chartexport::PictureSize(picture, asked));
      QCOMPARE(image.width(), chart.width());
      const QImage screen = ScreenImage();
      const chart::CNameFit fit(chart, &screen, picture.engFont, picture.jpnFont, g);
      const qreal smallest = chart::PixelsOfPoints(res::SmallestDialogFont().pointSizeF(), 96);
      const zelkova::Pedigree& p = d.fx.Pedigree();
      for (int a = 1; a <= chart::LastIndex(g); ++a) {
        const chart::CNameFit::Placed placed = fit.Place(a, p.Name(size_t(a)), p.DupGroup(size_t(a)) != 0);
        QVERIFY2(chart::PixelsOfPoints(placed.text.font.pointSizeF(), 96) >= smallest - 0.01,
                 qPrintable(QString("%1 generations, %2").arg(g).arg(a)));
        QVERIFY2(InkIn(image, BoxOn(a, chart, g)) > 0, qPrintable(d.Name(a)));
      }
    }
  }

  // The SVG of nine generations as rsvg-convert draws it: the PNG's size,
  // ink in every name box of both.
  void nineGenerationSvgDrawnByRsvgLikeThePng() {
    DeepPicture d;
    QVERIFY(d.Open(9));
    const chartexport::ChartPicture picture = d.Picture();
    QTemporaryDir dir;
    const QString svg = dir.filePath("nine.svg");
    const QString drawn = dir.filePath("rsvg.png");
    QString error;
    QVERIFY2(chartexport::WriteChartFile(svg, chartexport::Format::kSvg, picture, QSize(1200, 800), &error),
             qPrintable(error));
    QCOMPARE(QProcess::execute(QStringLiteral("rsvg-convert"), {svg, "-o", drawn}), 0);
    const QImage rsvg = QImage(drawn).convertToFormat(QImage::Format_RGB32);
    const QImage png = chartexport::PictureImage(picture, QSize(1200, 800));
    QCOMPARE(rsvg.size(), png.size());
    const QSize chart = chartexport::ReadableChartSize(picture, QSize(1200, 800));
    for (int a = 1; a <= 1022; ++a) {
      const QRect box = BoxOn(a, chart, 9);
      QVERIFY2(InkIn(png, box) > 0 && InkIn(rsvg, box) > 0, qPrintable(d.Name(a)));
    }
  }

  // Pages and paper by depth: A4 landscape for five generations, one A3
  // portrait page for six and seven, a page for each parent (eight) or
  // grandparent (nine), each naming its part and holding its ancestors.
  void pdfPagesByDepth_data() {
    QTest::addColumn<int>("generations");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("paper");
    QTest::newRow("5") << 5 << 1 << "842 x 595 pts (A4)";
    QTest::newRow("6") << 6 << 1 << "842 x 1191 pts (A3)";
    QTest::newRow("7") << 7 << 1 << "842 x 1191 pts (A3)";
    QTest::newRow("8") << 8 << 2 << "842 x 1191 pts (A3)";
    QTest::newRow("9") << 9 << 4 << "842 x 1191 pts (A3)";
  }
  void pdfPagesByDepth() {
    QFETCH(int, generations);
    QFETCH(int, pages);
    QFETCH(QString, paper);
    DeepPicture d;
    QVERIFY(d.Open(generations));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("deep.pdf");
    QString error;
    QVERIFY2(chartexport::WriteChartFile(pdf, chartexport::Format::kPdf, d.Picture(), QSize(1, 1), &error),
             qPrintable(error));
    const auto [count, size] = PdfPages(pdf);
    QCOMPARE(count, pages);
    QCOMPARE(size, paper);
    const std::vector<chartexport::ChartPage> plan = chartexport::PagesOf(d.fx.Pedigree());
    QCOMPARE(int(plan.size()), pages);
    const int last = chart::LastIndex(generations);
    for (int page = 1; page <= pages; ++page) {
      const QString text = PageText(pdf, page);
      QVERIFY2(text.contains(QString::fromUtf8("近交係数")), qPrintable(text.left(400)));
      const int root = plan[size_t(page - 1)].root;
      if (pages == 1) {
        QCOMPARE(root, 0);
        QVERIFY(!text.contains(QString::fromUtf8("代血統表")));
        QVERIFY(text.contains(d.Name(last - 2)));
        continue;
      }
      // "9代血統表 2/4: 父の母 Name 2012 とその祖先 (2～9代)"
      static const char* const kGrandparents[] = {"父の父", "父の母", "母の父", "母の母"};
      const QString way = QString::fromUtf8(generations == 8 ? (page == 1 ? "父" : "母")
                                                             : kGrandparents[page - 1]);
      const QString part = QString::fromUtf8("%1代血統表 %2/%3: %4 %5 %6 とその祖先 (%7～%1代)")
                               .arg(generations).arg(page).arg(pages).arg(way, d.Name(root))
                               .arg(d.fx.Pedigree().Year(size_t(root)))
                               .arg(generations - 7);
      QVERIFY2(text.contains(part), qPrintable(part + "\n" + text.left(300)));
      // The part's deepest sires, and none of another part's.
      const int first = chartexport::IndexInWhole(root, 127);
      QVERIFY2(text.contains(d.Name(first)), qPrintable(d.Name(first)));
      const int other = chartexport::IndexInWhole(plan[size_t(page % pages)].root, 127);
      QVERIFY2(!text.contains(d.Name(other) + QLatin1Char('\n')), qPrintable(d.Name(other)));
    }
  }

  // On an A3 page at the PDF writer's resolution, the names of a chart of
  // seven generations, and of the seven-generation parts of eight and nine,
  // are drawn at 6 points or more.
  void pageNamesAtLeastSixPoints() {
    for (int g : {6, 7, 8, 9}) {
      DeepPicture d;
      QVERIFY(d.Open(g));
      const chartexport::ChartPicture picture = d.Picture();
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QPdfWriter pdf(&buffer);
      pdf.setPageLayout(chartexport::PageLayoutOf(d.fx.Pedigree()));
      const QSize page(pdf.width(), pdf.height());
      const std::vector<chartexport::ChartPage> plan = chartexport::PagesOf(d.fx.Pedigree());
      const zelkova::Pedigree part = chartexport::PartOf(d.fx.Pedigree(), plan.front().root);
      const chartexport::ChartPicture shown{part, picture.engFont, picture.jpnFont, picture.info};
      const int line = plan.front().root ? chartexport::PageLineHeight(picture, page) : 0;
      const QSize chart = chartexport::PageChartSize(shown, page - QSize(0, line));
      const chart::CNameFit fit(chart, &pdf, picture.engFont, picture.jpnFont, part.m_nGenerations);
      for (bool japanese : {false, true})
        for (bool bold : {false, true}) {
          const qreal points = fit.Faces().Face(japanese, bold).pixelSize * 72.0 / pdf.resolution();
          QVERIFY2(points >= 6, qPrintable(QString("%1 generations: %2 pt").arg(g).arg(points)));
        }
    }
  }

  // A part is the pedigree of its horse: its ancestors where the whole
  // chart has them, the whole chart's duplicate groups kept.
  void partOfTheChart() {
    DeepPicture d;
    QVERIFY(d.Open(9));
    const zelkova::Pedigree& whole = d.fx.Pedigree();
    const zelkova::Pedigree part = chartexport::PartOf(whole, 5);  // 母の父
    QCOMPARE(part.m_nGenerations, 7);
    QCOMPARE(part.Size(), size_t(255));
    QCOMPARE(part.SubjectName(), whole.Name(5));
    QCOMPARE(part.m_nRootCategory, zelkova::kStallion);
    for (int j = 0; j < 255; ++j) {
      QCOMPARE(part.Name(size_t(j)), whole.Name(size_t(chartexport::IndexInWhole(5, j))));
      QCOMPARE(part.DupGroup(size_t(j)), whole.DupGroup(size_t(chartexport::IndexInWhole(5, j))));
    }
    QCOMPARE(chartexport::IndexInWhole(5, 127), 767);  // a sire of the ninth generation
    const auto [first, second] = guitest::TwiceSeenIndexes(9);
    QCOMPARE(second, 767);
    QVERIFY(part.DupGroup(127) != 0);  // repeated in the whole chart, once in the part
    QVERIFY(whole.DupGroup(size_t(first)) == part.DupGroup(127));
  }

  // Printing to a PDF file gives the pages the PDF file has.
  void printedPagesAtDepth() {
    DeepPicture d;
    QVERIFY(d.Open(8));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(chartexport::PageLayoutOf(d.fx.Pedigree()));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    QPainter painter(&printer);
    chartexport::RenderPages(painter, d.Picture(), QSize(printer.width(), printer.height()),
                             [&printer] { return printer.newPage(); });
    painter.end();
    const auto [count, size] = PdfPages(dir.filePath("printed.pdf"));
    QCOMPARE(count, 2);
    QCOMPARE(size, QString("842 x 1191 pts (A3)"));
    QVERIFY(PageText(dir.filePath("printed.pdf"), 2).contains(QString::fromUtf8("8代血統表 2/2: 母 ")));
  }

  // 印刷プレビュー of nine generations: its four A3 portrait pages.
  void printPreviewShowsEveryPage() {
    DeepPicture d;
    QVERIFY(d.Open(9));
    QCOMPARE(guitest::PreviewPages(*d.view), std::pair(4, true));
  }

  // コピー of nine generations: the image of the whole chart, readable; the
  // text of the first seven generations, as the text file reaches.
  void copyAtDepth() {
    DeepPicture d;
    QVERIFY(d.Open(9));
    d.view->OnCommand(cmd::kCopy);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime && mime->hasImage());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    const QSize readable = chartexport::ReadableChartSize(d.Picture(), QSize(800, 600));
    QVERIFY(image.width() >= readable.width() && image.height() > readable.height());
    const QString text = mime->text();
    QVERIFY(text.contains(d.Name(254)));   // the seventh generation's last
    QVERIFY(!text.contains(d.Name(255)));  // none of the eighth
  }
};

QTEST_MAIN(TestDeepExport)
#include "tst_deepexport.moc"
