// The chart on paper and in files: the renderer on an image at two sizes, a
// PDF page rasterised by pdftoppm and an SVG, with the information block
// below the chart and never in the window; the viewer's 印刷プレビュー,
// 画像として保存 and コピー commands and their enabling.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "analysis/text_output.h"
#include "app/main_frame.h"
#include "shell/command_ids.h"
#include "shell/message_notifier.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/chart_export.h"
#include "view/chart_geometry.h"
#include "view/chart_share.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::OnNextModal;
using guitest::TestDatabase;
using namespace guitest::colour;

namespace {

// The three colour channels are compared separately with an inclusive limit, and alpha is ignored.
// Tolerance 0 therefore asks for exactly the same red, green and blue, which the checks for pure
// white and for an untouched dam ground rely on.
bool Near(QRgb pixel, QRgb colour, int tolerance = 24) {
  return qAbs(qRed(pixel) - qRed(colour)) <= tolerance &&
         qAbs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
         qAbs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

// Points of the chart (in chart units) free of text, with their colours:
// band grounds of the three first columns and the level-0 line.
struct Probe {
  const char* what;
  // Kept in chart units so that one table serves every output size; CheckProbes turns the point
  // into pixels for the chart rectangle it is given.
  chart::Point at;
  QRgb colour;
};
// Sire and dam are probed in pairs per column, one point in an upper band and one in a lower band,
// so a picture drawn upside down or with swapped grounds fails. The line lies at 1024, half of the
// 2048 chart rows.
const Probe kProbes[] = {
    {"sire band, column 0", {200, 200}, kSire},
    {"dam band, column 0", {200, 1800}, kDam},
    {"sire band, column 1", {600, 100}, kSire},
    {"dam band, column 1", {600, 1000}, kDam},
    {"sire band, column 2", {1000, 40}, kSire},
    {"dam band, column 2", {1000, 300}, kDam},
    {"level-0 line", {1000, 1024}, kBlue},
};

// Checks every probe on `image` for a chart drawn over `chart` (pixels).
void CheckProbes(const QImage& image, const QRect& chart) {
  // QVERIFY2 returns from this helper alone. After a miss the failure is recorded and the
  // remaining probes are skipped, but the calling test runs on.
  for (const Probe& p : kProbes) {
    // The chart's own left and top are added after scaling, so the same probes work for an image
    // that begins with the chart and for a PDF page where it sits inside margins. In a 500 x 360
    // chart the line at 1024 of 2048 is sought around row 180.
    const QPoint at(chart.left() + chart::ToDeviceX(p.at.x, chart.width()),
                    chart.top() + chart::ToDeviceY(p.at.y, chart.height()));
    // A line may fall one pixel either way after rounding on another device.
    bool found = false;
    // The row above, the row itself and the row below are tried; the column is never shifted. The
    // probe nearest the top, at 40 of 2048, still lies a few rows down in the charts used here, so
    // the row above it exists.
    for (int dy = -1; dy <= 1 && !found; ++dy)
      found = Near(image.pixel(at.x(), at.y() + dy), p.colour);
    // The colour in the message is that of the middle row, in hexadecimal, although its two
    // neighbours were tried as well.
    QVERIFY2(found, qPrintable(QStringLiteral("%1 at %2,%3: %4")
                                   .arg(QLatin1String(p.what))
                                   .arg(at.x())
                                   .arg(at.y())
                                   .arg(image.pixel(at), 8, 16)));
  }
}

// Dark pixels (text) in a row band of an image.
int InkIn(const QImage& image, int top, int bottom) {
  // Rows run from `top` up to but not including `bottom`. Any pixel with a grey value below 96
  // counts, whatever drew it, so callers pass rows below the chart, where the ground is white.
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 96;
  return n;
}

struct Shown {
  CGuiFixture fx{TestDatabase::kChart};
  std::unique_ptr<CPedigreeView> view;
  explicit Shown(bool registered = true) {
    view = std::make_unique<CPedigreeView>(fx.Doc(), fx.Profile(), fx.Host());
    view->resize(600, 400);
    if (registered) RegisterShareCommands(*view, fx.Doc());
  }
  void Open() {
    QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));
    view->m_bPedigree = 1;
  }
  chartexport::ChartPicture Picture() {
    return chartexport::ChartPicture{fx.Pedigree(), view->m_strEngFont, view->m_strJpnFont,
                                     chartexport::MakeChartInfo(fx.Pedigree(), QDate(2026, 4, 1))};
  }
};

// The enabling tests loop over this list, so a command added to the group has to be entered here
// to be covered.
const int kShareCommands[] = {cmd::kPrint, cmd::kPrintPreview, cmd::kSaveImage, cmd::kCopy};

}  // namespace

class TestExport : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this after each test function and each data row, also after a failure. The
  // choosers set below capture locals of their test by reference, so none may stay installed once
  // that test has returned.
  void cleanup() { SetImageSaveChooser({}); }

  // --- the renderer on three devices ----------------------------------------
  void imageAtTwoSizes_data() {
    QTest::addColumn<QSize>("chart");
    QTest::newRow("small") << QSize(500, 360);
    QTest::newRow("large") << QSize(1400, 1000);
  }
  void imageAtTwoSizes() {
    QFETCH(QSize, chart);
    Shown s;
    s.Open();
    const chartexport::ChartPicture picture = s.Picture();
    const QImage image = chartexport::PictureImage(picture, chart);
    if (qEnvironmentVariableIsSet("ZELKOVA_CHART_DUMP")) {
      const QString dump = qEnvironmentVariable("ZELKOVA_CHART_DUMP") +
                           QStringLiteral("/picture-%1x%2").arg(chart.width()).arg(chart.height());
      image.save(dump + QStringLiteral(".png"));
      QString error;
      for (auto [format, suffix] : {std::pair{chartexport::Format::kSvg, ".svg"},
                                    std::pair{chartexport::Format::kPdf, ".pdf"}})
        chartexport::WriteChartFile(dump + QLatin1String(suffix), format, picture, chart, &error);
    }
    QCOMPARE(image.size(), chartexport::PictureSize(picture, chart));
    QCOMPARE(image.width(), chart.width());
    QVERIFY(image.height() > chart.height());
    CheckProbes(image, QRect(QPoint(0, 0), chart));
    // The block is white with text on it, below the chart.
    QVERIFY(Near(image.pixel(image.width() - 2, image.height() - 2), kWhite, 0));
    QVERIFY(InkIn(image, chart.height(), image.height()) > 0);
  }

  void windowShowsNoBlock() {
    Shown s;
    s.Open();
    QImage window(QSize(600, 400), QImage::Format_RGB32);
    // Green is used as a marker: a probed pixel that Render leaves unpainted stays green and
    // matches neither a band nor the line.
    window.fill(Qt::green);
    QPainter painter(&window);
    s.view->Render(painter, window.size());
    // Drawing is finished before the pixels are read back.
    painter.end();
    // The chart reaches the bottom of the window: the last dam band.
    QVERIFY(Near(window.pixel(100, window.height() - 1), kDam, 0));
    CheckProbes(window, window.rect());
  }

  void blockTexts() {
    Shown s;
    s.Open();
    const chartexport::ChartInfo info = chartexport::MakeChartInfo(s.fx.Pedigree(), QDate(2026, 4, 1));
    QCOMPARE(info.title, QStringLiteral("ｱｵｿﾞﾗ  2020  現役馬"));
    QCOMPARE(info.date, QStringLiteral("2026年4月1日"));
    // sirius and ﾊﾅｺ occur twice, and with sirius its sire, dam and
    // grandsire: males Sirius, Polaris, ｱｹﾎﾞﾉ, ｱｶﾂｷ; females ﾊﾅｺ, Vega.
    QStringList males, females;
    for (const chartexport::CrossRow& row : info.males) males << row.name;
    for (const chartexport::CrossRow& row : info.females) females << row.name;
    QCOMPARE(males, QStringList({"Sirius", "Polaris", "ｱｹﾎﾞﾉ", "ｱｶﾂｷ"}));
    QCOMPARE(females, QStringList({"ﾊﾅｺ", "Vega"}));
    QCOMPARE(info.males[0].year, QStringLiteral("1995"));
    QCOMPARE(info.males[0].share, QStringLiteral("50.00%"));
    QCOMPARE(info.males[0].pattern, QStringLiteral("2X2"));
    QVERIFY(!info.males[0].japanese);
    QVERIFY(info.females[0].japanese);
    // As the cross table's line under the list shows it.
    QCOMPARE(info.coefficient, QStringLiteral("近交係数 25.00%（5代）"));
    // The document keeps its five generations.
    QCOMPARE(int(s.fx.Pedigree().m_nGenerations), 5);
  }

  void pdfPageRasterised() {
    Shown s;
    s.Open();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    QString error;
    QVERIFY2(chartexport::WriteChartFile(pdf, chartexport::Format::kPdf, s.Picture(),
                                         QSize(1000, 700), &error),
             qPrintable(error));
    // pdftoppm takes a root name and adds the extension itself; with -singlefile it adds no page
    // number, so "page" becomes "page.png".
    const QString png = dir.filePath(QStringLiteral("page"));
    // At 72 dpi one pixel is one PDF point. Antialiasing is off for text and for shapes, so that
    // grounds keep their exact colours up to their edges. If the tool cannot be started, execute()
    // returns a negative value and the comparison fails.
    QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                               {"-r", "72", "-png", "-aa", "no", "-aaVector", "no",
                                "-singlefile", pdf, png}),
             0);
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    QVERIFY(page.width() > page.height());  // landscape
    // The chart starts at the top-left margin and spans the page's width
    // within the margins; its height is what the block leaves.
    int left = 0;
    while (left < page.width() && !Near(page.pixel(left, page.height() / 4), kSire)) ++left;
    // The four edges are found one after another, each scan using the ones before. This one runs
    // down a column two pixels inside the left edge, which avoids a border pixel.
    int top = 0;
    while (top < page.height() && !Near(page.pixel(left + 2, top), kSire)) ++top;
    // Runs inwards from the right edge of the page, two rows below the chart's top, until
    // something other than pure white appears.
    int right = page.width() - 1;
    while (right > left && Near(page.pixel(right, top + 2), kWhite, 0)) --right;
    // Runs upwards from the foot of the page, so it passes the block first and stops at the lowest
    // row of the dam ground in column 0.
    int bottom = page.height() - 1;
    // The dam ground is close to white: told apart exactly (no antialiasing).
    while (bottom > top && !Near(page.pixel(left + 2, bottom), kDam, 4)) --bottom;
    // A scan that found nothing ends at a page border, so these conditions also show that the
    // left, top and right edges were met inside the page.
    QVERIFY(left > 0 && top > 0 && right < page.width() - 1);
    // Both ends belong to the chart, hence the + 1: columns 40 to 799 make a width of 760.
    const QRect chart(left, top, right - left + 1, bottom - top + 1);
    QVERIFY(chart.height() > page.height() / 2);
    CheckProbes(page, chart);
    QVERIFY(InkIn(page, bottom + 1, page.height()) > 0);  // the block

    // Text can be extracted only if the PDF holds characters with a mapping to Unicode. Names
    // drawn as outlines would look right in the raster above and fail here.
    QCOMPARE(QProcess::execute(QStringLiteral("pdftotext"),
                               {"-enc", "UTF-8", pdf, dir.filePath(QStringLiteral("chart.txt"))}),
             0);
    QFile text(dir.filePath(QStringLiteral("chart.txt")));
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QString words = QString::fromUtf8(text.readAll());
    for (const char* name : {"ｱｵｿﾞﾗ", "Sirius", "Polaris", "ﾀｲｾｲ", "2026年4月1日"})
      QVERIFY2(words.contains(QString::fromUtf8(name)), name);
  }

  void svgHoldsTextAndParses() {
    Shown s;
    s.Open();
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    QString error;
    QVERIFY2(chartexport::WriteChartFile(svg, chartexport::Format::kSvg, s.Picture(),
                                         QSize(800, 600), &error),
             qPrintable(error));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList texts;
    while (!xml.atEnd()) {
      // The text of an element may sit in child elements, and without IncludeChildElements the
      // reader would report an error at the first of them.
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
        texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // atEnd() is also true after a parse error, so the loop alone does not show that the file is
    // well formed.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    const QString all = texts.join('\n');
    for (const char* name : {"ｱｵｿﾞﾗ", "Sirius", "ﾊﾅｺ", "現役馬"})
      QVERIFY2(all.contains(QString::fromUtf8(name)), name);
  }

  // --- the viewer's commands -------------------------------------------------
  void enabledExactlyWhenAChartIsShown() {
    // Both conditions are tested apart: a chart without registered handlers, then handlers without
    // a chart. Only the two together enable the commands.
    Shown unregistered(false);
    unregistered.Open();
    for (int id : kShareCommands) QVERIFY(!unregistered.view->IsCommandEnabled(id));
    Shown s;
    for (int id : kShareCommands) QVERIFY(!s.view->IsCommandEnabled(id));
    s.Open();
    for (int id : kShareCommands) QVERIFY(s.view->IsCommandEnabled(id));
  }

  void menuItemsFollowTheView() {
    CGuiFixture fx{TestDatabase::kChart};
    CMainFrame frame(fx.Profile());
    auto* view = new CPedigreeView(fx.Doc(), fx.Profile(), frame, &frame);
    RegisterShareCommands(*view, fx.Doc());
    frame.SetView(view);
    for (int id : kShareCommands) {
      QVERIFY(!frame.Action(id)->isEnabled());
      // Tool tips come from the item's text, as every command's do.
      QVERIFY(!frame.Action(id)->toolTip().isEmpty());
      // '&' marks the access key in a menu text and must not show up in a tip.
      QVERIFY(!frame.Action(id)->toolTip().contains('&'));
    }
    QVERIFY(fx.Open(2, "ｱｵｿﾞﾗ"));
    view->m_bPedigree = 1;
    // The flag was set directly on the view, so the frame is told to ask for the command states
    // again before its actions are read.
    frame.CommandStateChanged();
    for (int id : kShareCommands) QVERIFY(frame.Action(id)->isEnabled());
  }

  void saveImageWritesTheChosenWidth_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 300;
    QTest::newRow("wide") << 1500;
  }
  void saveImageWritesTheChosenWidth() {
    QFETCH(int, width);
    Shown s;
    s.Open();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.png"));
    QSize offered;
    SetImageSaveChooser([&](QWidget*, const QString&, QSize size) {
      offered = size;
      return ImageSaveChoice{path, chartexport::Format::kPng, width};
    });
    s.view->OnCommand(cmd::kSaveImage);
    // The window's own pixels are offered.
    QCOMPARE(offered, (QSizeF(s.view->size()) * s.view->devicePixelRatioF()).toSize());
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), width);
    const QSize chart(width, HeightForWidth(offered, width));
    QCOMPARE(image.height(), chartexport::PictureSize(s.Picture(), chart).height());
    CheckProbes(image, QRect(QPoint(0, 0), chart));
    QVERIFY(s.fx.Notifier().m_aMessages.empty());
    // Done, the status bar names the file; no message box.
    QCOMPARE(s.fx.Host().m_aMessages,
             QStringList{QString::fromUtf8("画像を %1 に保存しました").arg(path)});
  }

  void saveImageCancelledOrRefused() {
    Shown s;
    s.Open();
    QTemporaryDir dir;
    SetImageSaveChooser(
        [](QWidget*, const QString&, QSize) { return std::optional<ImageSaveChoice>(); });
    s.view->OnCommand(cmd::kSaveImage);
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(s.fx.Notifier().m_aMessages.empty());
    // A path through a file: the message, and nothing written.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString target = dir.filePath(QStringLiteral("plain/x.svg"));
    SetImageSaveChooser([&](QWidget*, const QString&, QSize) {
      return ImageSaveChoice{target, chartexport::Format::kSvg, 400};
    });
    s.view->OnCommand(cmd::kSaveImage);
    QCOMPARE(int(s.fx.Notifier().m_aMessages.size()), 1);
    QVERIFY(FromSjis(s.fx.Notifier().m_aMessages[0].text, SjisText::kProgram).contains(target));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("plain")});
    // A failure is the message box's alone.
    QVERIFY(s.fx.Host().m_aMessages.isEmpty());
  }

  // The viewer's message box shows the window's message as it was
  // composed: a character of the path that Shift-JIS lacks stays itself.
  void saveErrorShowsThePathWhole() {
    Shown s;
    s.Open();
    CMessageNotifier notifier;
    zelkova::CPedigreeDoc doc(s.fx.Profile(), notifier);
    doc.SetDirectories(s.fx.Doc().Directories());
    QVERIFY(doc.OpenSubject({zelkova::kInTraining, s.fx.PositionOf(2, "ｱｵｿﾞﾗ")}));
    CPedigreeView view(doc, s.fx.Profile(), s.fx.Host());
    view.m_bPedigree = 1;
    RegisterShareCommands(view, doc);
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("café")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString target = dir.filePath(QStringLiteral("café/x€.svg"));
    SetImageSaveChooser([&](QWidget*, const QString&, QSize) {
      return ImageSaveChoice{target, chartexport::Format::kSvg, 400};
    });
    QString shown;
    guitest::OnNextModal([&shown](QWidget* modal) {
      shown = guitest::MessageBoxText(modal);
      if (modal) QTest::keyClick(modal, Qt::Key_Return);
    });
    view.OnCommand(cmd::kSaveImage);
    QVERIFY2(shown.contains(target), qPrintable(shown));
  }

  // The file and format a name and a filter give: the extension wins, a
  // name without one takes the filter's, any other extension is refused.
  void saveTargets_data() {
    using chartexport::Format;
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");  // empty: refused
    QTest::addColumn<int>("format");
    QTest::newRow("no extension, PNG") << "/d/x" << int(Format::kPng) << "/d/x.png" << int(Format::kPng);
    QTest::newRow("no extension, SVG") << "/d/x" << int(Format::kSvg) << "/d/x.svg" << int(Format::kSvg);
    QTest::newRow("jpg under PNG") << "/d/x.jpg" << int(Format::kPng) << "/d/x.jpg" << int(Format::kJpeg);
    QTest::newRow("JPEG under PDF") << "/d/x.JPEG" << int(Format::kPdf) << "/d/x.JPEG" << int(Format::kJpeg);
    QTest::newRow("pdf under SVG") << "/d/x.pdf" << int(Format::kSvg) << "/d/x.pdf" << int(Format::kPdf);
    QTest::newRow("a dot in the name") << "/d/Mr. Big 1990" << int(Format::kPdf)
                                       << "/d/Mr. Big 1990.pdf" << int(Format::kPdf);
    QTest::newRow("gif") << "/d/x.gif" << int(Format::kPng) << "" << 0;
    QTest::newRow("txt") << "/d/x.txt" << int(Format::kSvg) << "" << 0;
  }
  void saveTargets() {
    QFETCH(QString, path);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(int, format);
    const std::optional<SaveTarget> target =
        ResolveSaveTarget(path, static_cast<chartexport::Format>(filter));
    QCOMPARE(target.has_value(), !written.isEmpty());
    if (!target) return;
    QCOMPARE(target->path, written);
    QCOMPARE(int(target->format), format);
  }

  // The command: the name proposed as for printing, in the text
  // directory and then in the folder last saved to, with the extension of
  // the format last saved; the bytes of the format written; a refused
  // extension told and nothing written.
  void saveImageNamesFormatsAndRefusals() {
    ForgetLastImageSave();
    Shown s;
    s.Open();
    QTemporaryDir text, other;
    zelkova::testing::SetDirectory(s.fx.Doc(), &zelkova::DocDirectories::m_strTxtDir, ToSjis(text.path()));
    QString proposed;
    QString answer;
    chartexport::Format filter = chartexport::Format::kPng;
    SetImageSaveChooser([&](QWidget*, const QString& offered, QSize) {
      proposed = offered;
      return ImageSaveChoice{answer, filter, 300};
    });
    const QString base = QStringLiteral("ｱｵｿﾞﾗ 2020 現役馬");
    auto save = [&](const QString& path, chartexport::Format chosen) {
      answer = path;
      filter = chosen;
      s.view->OnCommand(cmd::kSaveImage);
    };
    auto head = [](const QString& path, int n) {
      QFile file(path);
      return file.open(QIODevice::ReadOnly) ? file.read(n) : QByteArray();
    };
    save(other.filePath(QStringLiteral("a.jpg")), chartexport::Format::kPng);
    QCOMPARE(proposed, QDir(text.path()).filePath(base + QStringLiteral(".png")));
    QCOMPARE(head(other.filePath(QStringLiteral("a.jpg")), 3), QByteArray("\xFF\xD8\xFF"));
    save(other.filePath(QStringLiteral("b")), chartexport::Format::kSvg);
    QCOMPARE(proposed, QDir(other.path()).filePath(base + QStringLiteral(".jpg")));
    QCOMPARE(head(other.filePath(QStringLiteral("b.svg")), 5), QByteArray("<?xml"));
    QVERIFY(s.fx.Notifier().m_aMessages.empty());
    // x.gif: told which formats there are; no file, and the folder stays.
    save(text.filePath(QStringLiteral("x.gif")), chartexport::Format::kPng);
    QCOMPARE(int(s.fx.Notifier().m_aMessages.size()), 1);
    const QString message = s.fx.Notifier().LastText();
    QVERIFY2(message.contains(QStringLiteral("x.gif")) && message.contains(QStringLiteral("PNG")) &&
                 message.contains(QStringLiteral("JPEG")),
             qPrintable(message));
    QVERIFY(QDir(text.path()).isEmpty());
    save(other.filePath(QStringLiteral("c.pdf")), chartexport::Format::kPng);
    QCOMPARE(proposed, QDir(other.path()).filePath(base + QStringLiteral(".svg")));
    save(other.filePath(QStringLiteral("d.pdf")), chartexport::Format::kPng);
    QCOMPARE(proposed, QDir(other.path()).filePath(base + QStringLiteral(".pdf")));
    QCOMPARE(head(other.filePath(QStringLiteral("c.pdf")), 4), QByteArray("%PDF"));
    QCOMPARE(QDir(other.path()).entryList(QDir::Files),
             QStringList({"a.jpg", "b.svg", "c.pdf", "d.pdf"}));
    // The file dialog offers the last format's filter first.
    SetImageSaveChooser({});
    QString offeredFilter;
    OnNextModal([&offeredFilter](QWidget* w) {
      if (auto* dialog = qobject_cast<QFileDialog*>(w)) offeredFilter = dialog->selectedNameFilter();
      if (w) w->close();
    });
    s.view->OnCommand(cmd::kSaveImage);
    QCOMPARE(offeredFilter, QString::fromUtf8("PDF 文書 (*.pdf)"));
  }

  // The copy lists the ancestors as the text file of five generations
  // does, line for line without the blanks a line ends in, and its cross
  // lines with blanks only, their columns aligned, the male and the female
  // ones under their headings.
  void copyTextIsTheTextFilesTree() {
    Shown s;
    s.Open();
    QTemporaryDir text;
    zelkova::testing::SetDirectory(s.fx.Doc(), &zelkova::DocDirectories::m_strTxtDir, ToSjis(text.path()));
    s.view->OnCommand(cmd::kCopy);
    const QStringList copied = QGuiApplication::clipboard()->text().split('\n');
    QCOMPARE(zelkova::WritePedigreeText(s.fx.Pedigree(), s.fx.Profile(),
                                        s.fx.Doc().Directories().m_strTxtDir, false),
             1);
    QFile file(QDir(text.path()).filePath(
        FromSjis(zelkova::GenerationFileName(s.fx.Pedigree().Name(0), 5), SjisText::kProgram)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = FromSjis(file.readAll().toStdString(), SjisText::kProgram).split(QStringLiteral("\r\n"));
    // The file: the heading rule, 39 lines of the tree, three heading
    // lines of the crosses, the cross lines.
    constexpr int kTree = 39;
    QCOMPARE(copied[0], QStringLiteral("ｱｵｿﾞﾗ  2020  現役馬"));
    QStringList tree = lines.mid(1, kTree);
    for (QString& line : tree)
      while (line.endsWith(' ')) line.chop(1);
    QVERIFY(tree != lines.mid(1, kTree));  // the file's lines do end in blanks
    QCOMPARE(copied.mid(2, kTree), tree);
    for (const QString& line : copied) QVERIFY2(!line.endsWith(' '), qPrintable(line));
    // Whose parent each is: the sire's sire above the sire, the dam's dam
    // below the dam.
    auto row = [&](const char* name) {
      for (int i = 0; i < copied.size(); ++i)
        if (copied[i].contains(QString::fromUtf8(name))) return i;
      return -1;
    };
    QVERIFY(row("ﾀｲｾｲ") < row("Moonlight"));
    QVERIFY(row("Sirius") < row("ﾀｲｾｲ"));
    QStringList crossLines = lines.mid(kTree + 4).filter(QStringLiteral(":"));
    for (QString& line : crossLines)
      while (line.endsWith(' ')) line.chop(1);
    const QStringList males = crossLines.filter(QRegularExpression(QStringLiteral("^[^(]*:")));
    const QStringList females = crossLines.filter(QStringLiteral("(f)"));
    QVERIFY(!males.isEmpty() && !females.isEmpty());
    QCOMPARE(males.size() + females.size(), crossLines.size());
    const int at = 2 + kTree + 1;
    QCOMPARE(copied.mid(at, males.size() + 1), QStringList{QStringLiteral("牡馬のクロス")} + males);
    QCOMPARE(copied.mid(at + males.size() + 2, females.size() + 1),
             QStringList{QStringLiteral("牝馬のクロス")} + females);
    for (const QString& line : crossLines) {
      QVERIFY(!line.contains('\t'));
      // The year field ends at byte 29: ":" there in every line.
      QCOMPARE(ToSjis(line).find(':'), size_t(29));
    }
    QCOMPARE(copied[copied.size() - 3], QStringLiteral("近交係数 25.00%（5代）"));
  }

  // A pedigree without crosses: both headings, each over なし.
  void copyTextWithoutCrosses() {
    Shown s;
    QVERIFY(s.fx.Open(0, "summer"));
    s.view->m_bPedigree = 1;
    s.view->OnCommand(cmd::kCopy);
    const QString text = QGuiApplication::clipboard()->text();
    QVERIFY2(text.contains(QStringLiteral("\n牡馬のクロス\nなし\n\n牝馬のクロス\nなし\n\n")),
             qPrintable(text));
  }

  void copyPutsImageAndText() {
    Shown s;
    s.Open();
    QGuiApplication::clipboard()->clear();
    s.view->OnCommand(cmd::kCopy);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QVERIFY(mime->hasImage());
    QVERIFY(mime->hasText());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    const QSize window = (QSizeF(s.view->size()) * s.view->devicePixelRatioF()).toSize();
    QCOMPARE(image.width(), window.width());
    CheckProbes(image, QRect(QPoint(0, 0), window));
    const QStringList lines = mime->text().split('\n');
    QVERIFY(lines.first().startsWith(QStringLiteral("ｱｵｿﾞﾗ  2020  現役馬")));
  }

  void printPreviewShowsOnePage() {
    Shown s;
    s.Open();
    // One page, landscape.
    QCOMPARE(guitest::PreviewPages(*s.view), std::pair(1, false));
  }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
