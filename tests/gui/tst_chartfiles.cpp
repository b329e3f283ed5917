// The chart's files as other programs open them: the SVG sized in pixels,
// naming families that fontconfig gives back as themselves, drawn by
// rsvg-convert like the PNG of the same chart; the PDF's text as pdftotext
// extracts it; and the information block in the same order in the PNG,
// the SVG, the PDF and a page printed to a file.
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "shell/command_ids.h"
#include "shell/sjis.h"
#include "support/gui_support.h"
#include "view/chart_export.h"
#include "view/chart_geometry.h"
#include "view/chart_share.h"
#include "view/pdf_text.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::OnNextModal;
using guitest::Sjis;
using guitest::TestDatabase;

namespace {

const QDate kDay(2026, 4, 1);

// Names for every ancestor, all different: Latin and kana, long ones, one
// with "～" (U+FF5E, Shift-JIS 81 60) that a JIS decoding would give as
// "〜" (U+301C), and one with "･" (U+FF65) that the IPA fonts draw like
// "·" (U+00B7).
QStringList AncestorNames() {
  const char* const latin[] = {"Sirius", "Polaris", "Vega", "Machiavellian Monarchy",
                               "Blandford Great Ardent", "Sunny Day", "Deneb", "Altair"};
  const char* const kana[] = {"ﾀｲｾｲ", "ｱｹﾎﾞﾉ", "ｷｾｷ～ﾉﾀﾋﾞ", "ﾊﾅｺ", "ﾉｰｻﾞﾝ･ﾀﾞﾝｻｰ", "ﾐｽﾞﾎ"};
  QStringList names{QString()};
  for (int a = 1; a <= chart::kLastIndex; ++a) {
    const QString base = QString::fromUtf8(a % 2 ? latin[(a / 2) % 8] : kana[(a / 2) % 6]);
    names << (a <= 8 ? base : QStringLiteral("%1 %2").arg(base).arg(a));
  }
  return names;
}

// The ｱｵｿﾞﾗ chart with every ancestor renamed; its crosses stay Sirius and
// ﾊﾅｺ's groups, under the new names of their first places.
struct Chart {
  CGuiFixture fx{TestDatabase::kChart};
  std::unique_ptr<CPedigreeView> view;
  bool Open() {
    if (!fx.Open(2, "ｱｵｿﾞﾗ")) return false;
    const QStringList names = AncestorNames();
    for (int a = 1; a <= chart::kLastIndex; ++a) zelkova::testing::EditShown(fx.Doc()).m_aAncestor[size_t(a)].m_strName = ToSjis(names[a]);
    view = std::make_unique<CPedigreeView>(fx.Doc(), fx.Profile(), fx.Host());
    view->m_bPedigree = 1;
    return true;
  }
  chartexport::ChartPicture Picture() {
    return chartexport::ChartPicture{fx.Pedigree(), view->m_strEngFont, view->m_strJpnFont,
                                     chartexport::MakeChartInfo(fx.Pedigree(), kDay)};
  }
};

QString Output(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfText(const QString& pdf, bool layout) {
  QStringList args{"-enc", "UTF-8"};
  if (layout) args << "-layout";
  return Output(QStringLiteral("pdftotext"), args << pdf << "-");
}

// Text: black or the dark red of a repeated name, not the blue lines.
bool IsInk(QRgb p) { return qRed(p) < 170 && qGreen(p) < 110 && qBlue(p) < 110; }

int InkIn(const QImage& image, const QRect& r) {
  int n = 0;
  for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
      n += IsInk(image.pixel(x, y));
  return n;
}

QRect Box(int a, QSize chart) {
  const chart::Rect r = chart::ToDevice(chart::NameBox(a), chart.width(), chart.height());
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The texts of an SVG with their positions and font families.
struct SvgText {
  QString text;
  QPointF at;
};
struct SvgFile {
  QString width, height;
  QStringList families;
  QList<SvgText> texts;
  bool ok = false;
};
SvgFile ReadSvg(const QByteArray& bytes) {
  SvgFile svg;
  QXmlStreamReader xml(bytes);
  QList<qreal> dy{0};
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) dy.removeLast();
    if (token != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    qreal shift = dy.last();
    static const QRegularExpression matrix(QStringLiteral(R"(matrix\(([^)]*)\))"));
    const auto m = matrix.match(a.value(QStringLiteral("transform")).toString());
    if (m.hasMatch()) shift = m.captured(1).split(',').value(5).toDouble();
    dy << shift;
    if (xml.name() == QLatin1String("svg")) {
      svg.width = a.value(QStringLiteral("width")).toString();
      svg.height = a.value(QStringLiteral("height")).toString();
    }
    if (a.hasAttribute(QStringLiteral("font-family")))
      svg.families << a.value(QStringLiteral("font-family")).toString();
    if (xml.name() == QLatin1String("text")) {
      const QPointF at(a.value(QStringLiteral("x")).toDouble(),
                       a.value(QStringLiteral("y")).toDouble() + shift);
      dy.removeLast();
      svg.texts << SvgText{xml.readElementText(QXmlStreamReader::IncludeChildElements), at};
    }
  }
  svg.ok = !xml.hasError();
  return svg;
}

// The index of the first line of `lines` from `from` on that holds every
// one of `words`, or -1.
int LineWith(const QStringList& lines, const QStringList& words, int from = 0) {
  for (int i = from; i < lines.size(); ++i) {
    bool all = true;
    for (const QString& w : words) all = all && lines[i].contains(w);
    if (all) return i;
  }
  return -1;
}

// The block's lines in order in the text of a page (pdftotext -layout):
// heading, labels, the first crosses of both columns, the coefficient and
// the date, this one standing right of the middle of its line.
void CheckBlockOrder(const QString& text, const chartexport::ChartInfo& info) {
  const QStringList lines = text.split('\n');
  const int heading = LineWith(lines, {info.name, info.year, info.category});
  QVERIFY2(heading >= 0, qPrintable(text));
  const int labels =
      LineWith(lines, {chartexport::MalesLabel(), chartexport::FemalesLabel()}, heading + 1);
  QVERIFY2(labels > heading, qPrintable(text));
  const int crosses = LineWith(lines, {info.males[0].name, info.females[0].name}, labels + 1);
  QCOMPARE(crosses, labels + 1);
  QVERIFY(lines[crosses].indexOf(info.males[0].name) < lines[crosses].indexOf(info.females[0].name));
  const int coefficient = LineWith(lines, {info.coefficient}, crosses + 1);
  QVERIFY2(coefficient > crosses, qPrintable(text));
  // The day of the output, whichever it was.
  static const QRegularExpression day(QStringLiteral("\\d{4}年\\d{1,2}月\\d{1,2}日"));
  int date = -1;
  for (int i = coefficient + 1; i < lines.size() && date < 0; ++i)
    if (lines[i].contains(day)) date = i;
  QVERIFY2(date > coefficient, qPrintable(text));
  QVERIFY(lines[date].indexOf(day) > lines[labels].indexOf(chartexport::FemalesLabel()));
}

}  // namespace

class TestChartFiles : public QObject {
  Q_OBJECT

 private slots:
  // --- SVG -------------------------------------------------------------------
  void svgIsSizedInPixels_data() {
    QTest::addColumn<QSize>("chart");
    QTest::newRow("1200x800") << QSize(1200, 800);
    QTest::newRow("640x480") << QSize(640, 480);
  }
  void svgIsSizedInPixels() {
    QFETCH(QSize, chart);
    Chart c;
    QVERIFY(c.Open());
    const chartexport::ChartPicture picture = c.Picture();
    QByteArray bytes;
    QString error;
    QVERIFY2(chartexport::ChartFileBytes(chartexport::Format::kSvg, picture, chart, &bytes, &error),
             qPrintable(error));
    const SvgFile svg = ReadSvg(bytes);
    QVERIFY(svg.ok);
    const QSize size = chartexport::PictureSize(picture, chart);
    QCOMPARE(size.width(), chart.width());
    QCOMPARE(svg.width, QStringLiteral("%1px").arg(size.width()));
    QCOMPARE(svg.height, QStringLiteral("%1px").arg(size.height()));
  }

  // Each font-family is the family fontconfig gives back for itself, then
  // a generic family.
  void svgFamiliesResolveToThemselves() {
    Chart c;
    QVERIFY(c.Open());
    QByteArray bytes;
    QString error;
    QVERIFY(chartexport::ChartFileBytes(chartexport::Format::kSvg, c.Picture(), QSize(800, 600),
                                        &bytes, &error));
    const SvgFile svg = ReadSvg(bytes);
    QVERIFY(!svg.families.isEmpty());
    QSet<QString> named;
    for (const QString& list : svg.families) {
      const QStringList parts = list.split(',');
      QCOMPARE(parts.size(), 2);
      QVERIFY2(QStringList({"serif", "sans-serif", "monospace"}).contains(parts[1].trimmed()),
               qPrintable(list));
      QString family = parts[0].trimmed();
      QVERIFY2(family.startsWith('\'') && family.endsWith('\''), qPrintable(list));
      named.insert(family.mid(1, family.size() - 2));
    }
    QVERIFY(named.contains(QStringLiteral("IPAMincho")));
    QVERIFY(named.contains(QStringLiteral("Liberation Sans")));
    for (const QString& family : named) {
      const QStringList given =
          Output(QStringLiteral("fc-match"), {"-f", "%{family}", family}).split(',');
      QVERIFY2(given.contains(family), qPrintable(family + " -> " + given.join(',')));
    }
  }

  // rsvg-convert draws the SVG as the PNG shows the chart: every name box
  // holds ink in both, and the strips between the boxes and the column
  // edges hold none in either, also beside the long names.
  void svgDrawnByRsvgLikeThePng_data() {
    QTest::addColumn<QSize>("chart");
    QTest::newRow("740x620") << QSize(740, 620);
    QTest::newRow("1480x1240") << QSize(1480, 1240);
  }
  void svgDrawnByRsvgLikeThePng() {
    QFETCH(QSize, chart);
    Chart c;
    QVERIFY(c.Open());
    const chartexport::ChartPicture picture = c.Picture();
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    const QString drawn = dir.filePath(QStringLiteral("rsvg.png"));
    QString error;
    QVERIFY2(chartexport::WriteChartFile(svg, chartexport::Format::kSvg, picture, chart, &error),
             qPrintable(error));
    QCOMPARE(QProcess::execute(QStringLiteral("rsvg-convert"), {svg, "-o", drawn}), 0);
    const QImage rsvg = QImage(drawn).convertToFormat(QImage::Format_RGB32);
    const QImage png = chartexport::PictureImage(picture, chart);
    if (qEnvironmentVariableIsSet("ZELKOVA_CHART_DUMP")) {
      const QString dump = qEnvironmentVariable("ZELKOVA_CHART_DUMP");
      png.save(dump + QStringLiteral("/files-%1.png").arg(chart.width()));
      rsvg.save(dump + QStringLiteral("/files-%1-rsvg.png").arg(chart.width()));
      QFile::copy(svg, dump + QStringLiteral("/files-%1.svg").arg(chart.width()));
    }
    QCOMPARE(rsvg.size(), png.size());
    for (int a = 1; a <= chart::kLastIndex; ++a) {
      const QRect box = Box(a, chart);
      const int edge = chart::ToDeviceX(chart::kColumnWidth * zelkova::GenerationOfIndex(a),
                                        chart.width());
      // From just past the box to just before the column's blue edge.
      const QRect strip(QPoint(box.right() + 2, box.top() + 1), QPoint(edge - 2, box.bottom() - 1));
      const QString where = QStringLiteral("ancestor %1").arg(a);
      QVERIFY2(InkIn(png, box) > 0 && InkIn(rsvg, box) > 0, qPrintable(where));
      QVERIFY2(InkIn(rsvg, strip) == 0, qPrintable(where + " past its box (rsvg)"));
      QVERIFY2(InkIn(png, strip) == 0, qPrintable(where + " past its box (png)"));
      const double ratio = double(InkIn(rsvg, box)) / InkIn(png, box);
      QVERIFY2(ratio > 0.6 && ratio < 1.6, qPrintable(where + QStringLiteral(": %1").arg(ratio)));
    }
  }

  // --- PDF -------------------------------------------------------------------
  // pdftotext gives every ancestor's name as it is stored, "～" too.
  void pdfTextIsTheStoredNames() {
    Chart c;
    QVERIFY(c.Open());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    QString error;
    QVERIFY2(chartexport::WriteChartFile(pdf, chartexport::Format::kPdf, c.Picture(),
                                         QSize(1000, 700), &error),
             qPrintable(error));
    const QString text = PdfText(pdf, false);
    QVERIFY(!text.isEmpty());
    QVERIFY(!text.contains(QChar(0x301C)));
    QVERIFY(!text.contains(QChar(0x00B7)));
    const QStringList names = AncestorNames();
    for (int a = 1; a <= chart::kLastIndex; ++a)
      QVERIFY2(text.contains(names[a]), qPrintable(QStringLiteral("%1: %2").arg(a).arg(names[a])));
    QVERIFY(text.contains(QString::fromUtf8("ｷｾｷ\uFF5Eﾉﾀﾋﾞ")));
    // The file is still one sound page.
    const QString info = Output(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
  }

  // Ten or more consecutive characters drawn with consecutive glyphs are
  // one range in the text layer; the twins inside it ("¢" "£" "¥" "¦")
  // become the forms Shift-JIS text has ("￠" "￡" "￥" "￤"), "ª", which it
  // cannot hold, its compatibility form "a", and the file, longer now,
  // still reads whole.
  void pdfTextLayerRangesRewritten() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("range.pdf"));
    const QString run = QString::fromUtf8("¡¢£¤¥¦§¨©ª«");
    QByteArray bytes;
    {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QPdfWriter writer(&buffer);
      QPainter painter(&writer);
      QFont font(QStringLiteral("IPAMincho"));
      font.setPixelSize(200);
      painter.setFont(font);
      painter.drawText(QPointF(100, 400), run);
    }
    const QByteArray fixed = chartexport::WithShiftJisText(bytes);
    QVERIFY(fixed.size() > bytes.size());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fixed);
    file.close();
    QVERIFY(bytes.contains("<0001> <000B> <00A1>"));  // one range, as Qt wrote it
    QCOMPARE(PdfText(pdf, false).trimmed(), QString::fromUtf8("¡￠￡¤￥￤§¨©a«"));
    // Every object stands where the cross-reference table says, and the
    // table where startxref says.
    const qsizetype start = fixed.lastIndexOf("startxref\n");
    QVERIFY(start > 0);
    const qsizetype table = fixed.mid(start + 10).split('\n').first().toLongLong();
    QCOMPARE(fixed.mid(table, 7), QByteArray("xref\n0 "));
    const QList<QByteArray> head = fixed.mid(table + 7, 20).split('\n');
    const int count = head.first().toInt();
    const qsizetype entries = table + 7 + head.first().size() + 1;
    for (int i = 1; i < count; ++i) {
      const QByteArray entry = fixed.mid(entries + 20 * i, 20);
      if (entry[17] != 'n') continue;
      QVERIFY2(fixed.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj"),
               entry.constData());
    }
  }

  // --- the block in every output ---------------------------------------------
  void blockLayoutInOrder() {
    Chart c;
    QVERIFY(c.Open());
    const chartexport::ChartInfo info = c.Picture().info;
    QVERIFY(!info.males.isEmpty() && !info.females.isEmpty());
    const int line = 20;
    const chartexport::BlockLayout b = chartexport::LayOutBlock(info, 800, line);
    QVERIFY(b.heading.bottom() < b.maleLabel.top());
    QCOMPARE(b.maleLabel.top(), b.femaleLabel.top());
    QVERIFY(b.maleLabel.right() < b.femaleLabel.left());
    QCOMPARE(b.maleRows.size(), int(info.males.size()));
    QCOMPARE(b.femaleRows.size(), int(info.females.size()));
    QVERIFY(b.maleLabel.bottom() < b.maleRows.first().top());
    QCOMPARE(b.maleRows.first().top(), b.femaleRows.first().top());
    QVERIFY(std::max(b.maleRows.last().bottom(), b.femaleRows.last().bottom()) < b.coefficient.top());
    QVERIFY(b.coefficient.bottom() < b.date.top());
    QVERIFY(b.date.bottom() < b.height);

    // The PNG: ink on each line of the block where the layout puts it,
    // the date right of the middle only.
    const QSize chart(800, 600);
    const QImage image = chartexport::PictureImage(c.Picture(), chart);
    const int lineHeight = chartexport::InfoLineHeight(chart.height());
    const chartexport::BlockLayout laid = chartexport::LayOutBlock(info, chart.width(), lineHeight);
    QCOMPARE(image.height(), chart.height() + laid.height);
    auto below = [&](QRect r) { return r.translated(0, chart.height()); };
    for (const QRect& r : {laid.heading, laid.maleLabel, laid.femaleLabel, laid.maleRows.first(),
                           laid.femaleRows.first(), laid.coefficient, laid.date})
      QVERIFY(InkIn(image, below(r)) > 0);
    QRect dateLeft = below(laid.date);
    dateLeft.setRight(dateLeft.center().x());
    QCOMPARE(InkIn(image, dateLeft), 0);
    // Nothing between the lines.
    QCOMPARE(InkIn(image, below(QRect(0, laid.coefficient.bottom() + 1, chart.width(),
                                      laid.date.top() - laid.coefficient.bottom() - 1))),
             0);
  }

  // The SVG holds the block's texts in pieces (a piece per script); put
  // together line by line, they read in the block's order.
  void blockOrderInSvg() {
    Chart c;
    QVERIFY(c.Open());
    const chartexport::ChartPicture picture = c.Picture();
    const chartexport::ChartInfo& info = picture.info;
    const QSize chart(900, 600);
    QByteArray bytes;
    QString error;
    QVERIFY(chartexport::ChartFileBytes(chartexport::Format::kSvg, picture, chart, &bytes, &error));
    const SvgFile svg = ReadSvg(bytes);
    QVERIFY(svg.ok);
    const int line = chartexport::InfoLineHeight(chart.height());
    QMap<int, QMap<qreal, QString>> rows;  // line of the block -> x -> text
    for (const SvgText& t : svg.texts)
      if (t.at.y() > chart.height()) rows[int(t.at.y() - chart.height()) / line][t.at.x()] += t.text;
    QStringList lines;
    QList<qreal> starts;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
      lines << row->values().join(QString());
      starts << row->firstKey();
    }
    auto lineOf = [&](const QString& text) {
      for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text)) return i;
      return -1;
    };
    const int heading = lineOf(info.name + QStringLiteral("  ") + info.year);
    const int labels = lineOf(chartexport::MalesLabel() + chartexport::FemalesLabel());
    const int crosses = lineOf(info.males[0].name);
    const int coefficient = lineOf(info.coefficient);
    const int date = lineOf(info.date);
    QVERIFY2(heading == 0 && labels == 1 && crosses == 2, qPrintable(lines.join('\n')));
    QVERIFY(lines[crosses].indexOf(info.males[0].name) < lines[crosses].indexOf(info.females[0].name));
    QCOMPARE(coefficient, lines.size() - 2);
    QCOMPARE(date, lines.size() - 1);
    QVERIFY(starts[date] > chart.width() / 2.0);
  }

  void blockOrderInPdf() {
    Chart c;
    QVERIFY(c.Open());
    const chartexport::ChartPicture picture = c.Picture();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    QString error;
    QVERIFY(chartexport::WriteChartFile(pdf, chartexport::Format::kPdf, picture, QSize(1, 1), &error));
    CheckBlockOrder(PdfText(pdf, true), picture.info);
  }

  // The page 印刷プレビュー prints, printed to a PDF file: the block in
  // the same order, and the stored characters in its text.
  void blockOrderInPrint() {
    Chart c;
    QVERIFY(c.Open());
    RegisterShareCommands(*c.view, c.fx.Doc());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QString docName;
    OnNextModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
      QVERIFY(dialog);
      docName = dialog->printer()->docName();
      dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog->printer()->setOutputFileName(pdf);
      dialog->findChild<QPrintPreviewWidget*>()->print();
      dialog->reject();
    });
    c.view->OnCommand(cmd::kPrintPreview);
    // The name printing to a file proposes.
    QCOMPARE(docName, QStringLiteral("ｱｵｿﾞﾗ 2020 現役馬"));
    const QString text = PdfText(pdf, true);
    CheckBlockOrder(text, c.Picture().info);
    QVERIFY(text.contains(QString::fromUtf8("ｷｾｷ\uFF5Eﾉﾀﾋﾞ")));
    QVERIFY(c.fx.Notifier().m_aMessages.empty());
  }
};

QTEST_MAIN(TestChartFiles)
#include "tst_chartfiles.moc"
