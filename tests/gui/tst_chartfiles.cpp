// The chart's files as other programs open them: the SVG sized in pixels,
// naming families that fontconfig gives back as themselves, drawn by
// rsvg-convert like the PNG of the same chart; the PDF's text as pdftotext
// extracts it; and the information block in the same order in the PNG,
// the SVG, the PDF and a page printed to a file.
#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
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
#include "view/svg_fixup.h"
#include "view/pedigree_view.h"

using guitest::CGuiFixture;
using guitest::OnNextModal;
using guitest::Sjis;
using guitest::TestDatabase;

namespace {

const QDate kDay(2026, 4, 1);

// Names for every ancestor, all different: Latin and kana, long ones, one
// with "～" (U+FF5E, Shift-JIS 81 60) that a JIS decoding would give as
// "〜" (U+301C), one with "･" (U+FF65) that the IPA fonts draw like "·"
// (U+00B7), and names of kanji with kana, which Qt draws in one run for
// each script.
const char* const kMixedNames[] = {"雲光ﾉﾀﾋﾞ", "花の冠ミヤコ"};
QStringList AncestorNames() {
  const char* const latin[] = {"Sirius", "Polaris", "Vega", "Machiavellian Monarchy",
                               "Blandford Great Ardent", "Sunny Day", "Deneb", "Altair"};
  const char* const kana[] = {"ﾀｲｾｲ",       "ｱｹﾎﾞﾉ", "ｷｾｷ～ﾉﾀﾋﾞ",      "ﾊﾅｺ",
                              "ﾉｰｻﾞﾝ･ﾀﾞﾝｻｰ", "ﾐｽﾞﾎ", kMixedNames[0], kMixedNames[1]};
  QStringList names{QString()};
  for (int a = 1; a <= chart::kLastIndex; ++a) {
    const QString base = QString::fromUtf8(a % 2 ? latin[(a / 2) % 8] : kana[(a / 2) % 8]);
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

// A PDF of `objects` (numbered from 1) with its cross-reference table, and
// `trailer` added to its trailer.
QByteArray PdfOf(const QList<QByteArray>& objects, const QByteArray& trailer = QByteArray()) {
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> offsets;
  for (int i = 0; i < objects.size(); ++i) {
    offsets << pdf.size();
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype table = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " + trailer +
         " >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
  return pdf;
}

// The entries of a PDF's one cross-reference table that name no object
// where they point, and whether the table stands where startxref says.
QString MisplacedObjects(const QByteArray& pdf) {
  const qsizetype start = pdf.lastIndexOf("startxref\n");
  if (start < 0) return QStringLiteral("no startxref");
  const qsizetype table = pdf.mid(start + 10).split('\n').first().toLongLong();
  if (pdf.mid(table, 7) != "xref\n0 ") return QStringLiteral("no table where startxref says");
  const QList<QByteArray> head = pdf.mid(table + 7, 20).split('\n');
  const int count = head.first().toInt();
  const qsizetype entries = table + 7 + head.first().size() + 1;
  QStringList wrong;
  for (int i = 1; i < count; ++i) {
    const QByteArray entry = pdf.mid(entries + 20 * i, 20);
    if (entry[17] == 'n' && !pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj"))
      wrong << QString::fromLatin1(entry.trimmed());
  }
  return wrong.join(QStringLiteral("; "));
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

  // Every name is one text element, also a name of kanji and kana: Python's
  // XML parser finds each ancestor's name whole, and no element holding a
  // piece of one; rsvg-convert draws the file.
  void svgHasOneTextPerName() {
    Chart c;
    QVERIFY(c.Open());
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    // Wide enough that no name is cut.
    const QSize chart(3000, 700);
    QString error;
    QVERIFY2(chartexport::WriteChartFile(svg, chartexport::Format::kSvg, c.Picture(), chart, &error),
             qPrintable(error));
    const QString script = QStringLiteral(
        "import json, sys, xml.etree.ElementTree as ET\n"
        "texts = [''.join(e.itertext()) for e in ET.parse(sys.argv[1]).iter('{http://www.w3.org/2000/svg}text')]\n"
        "print(json.dumps(texts))\n");
    const QString out = Output(QStringLiteral("python3"), {"-c", script, svg});
    QVERIFY2(!out.isEmpty(), "python3 could not read the SVG");
    QStringList texts;
    for (const QJsonValue& v : QJsonDocument::fromJson(out.toUtf8()).array()) texts << v.toString();
    const QStringList names = AncestorNames();
    for (int a = 1; a <= chart::kLastIndex; ++a)
      QVERIFY2(texts.contains(names[a]), qPrintable(QStringLiteral("%1: %2").arg(a).arg(names[a])));
    int mixed = 0;
    for (const QString& name : names) {
      if (!name.startsWith(QString::fromUtf8(kMixedNames[0])) &&
          !name.startsWith(QString::fromUtf8(kMixedNames[1])))
        continue;
      ++mixed;
      for (const QString& t : texts)
        QVERIFY2(t == name || !name.contains(t), qPrintable(name + QStringLiteral(" in pieces: ") + t));
    }
    QVERIFY(mixed >= 4);
    QCOMPARE(QProcess::execute(QStringLiteral("rsvg-convert"), {svg, "-o", dir.filePath("rsvg.png")}), 0);
  }

  // The runs of one drawn text are joined: the texts that follow each other
  // in one group with the same attributes but x, whatever stands between
  // them written as it was; texts of another group, of other attributes or
  // with something between them stay apart.
  void svgRunsJoinedWithinOneText() {
    const QByteArray in =
        "<?xml version=\"1.0\"?>\n<svg width=\"10mm\" height=\"5mm\">\n"
        "<g font-family=\"IPAMincho\">\n"
        "<text x=\"1\" y=\"9\" font-size=\"8\">&amp;花</text>\n"
        "<text x=\"9\" y=\"9\" font-size=\"8\">の</text>\n"
        "<text x=\"17\" y=\"9\" font-size=\"8\"/>\n"
        "<text x=\"20\" y=\"9\" font-size=\"9\">冠</text>\n"
        "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n"
        "<text x=\"30\" y=\"9\" font-size=\"9\">ミ</text>\n"
        "</g>\n<g font-family=\"IPAMincho\">\n"
        "<text x=\"38\" y=\"9\" font-size=\"9\">ヤコ</text>\n"
        "</g>\n</svg>\n";
    const QByteArray out = chartexport::FixSvg(in, QSize(40, 20), {QRectF(0, 0, 16, 12)});
    QXmlStreamReader xml(out);
    QStringList texts;
    QStringList clipped;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("text"))
        continue;
      const bool clip = xml.attributes().hasAttribute(QStringLiteral("clip-path"));
      const QString x = xml.attributes().value(QStringLiteral("x")).toString();
      texts << x + QLatin1Char(':') + xml.readElementText();
      if (clip) clipped << x;
    }
    QVERIFY2(!xml.hasError(), out.constData());
    QCOMPARE(texts, QStringList({QString::fromUtf8("1:&花の"), QString::fromUtf8("20:冠"),
                                 QString::fromUtf8("30:ミ"), QString::fromUtf8("38:ヤコ")}));
    QCOMPARE(clipped, QStringList({QStringLiteral("1")}));
    QVERIFY(out.contains("width=\"40px\" height=\"20px\""));
    QVERIFY(out.contains("font-family=\"'IPAMincho', serif\""));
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
    QString problem;
    const QByteArray fixed = chartexport::WithShiftJisText(bytes, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(fixed.size() > bytes.size());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fixed);
    file.close();
    QVERIFY(bytes.contains("<0001> <000B> <00A1>"));  // one range, as Qt wrote it
    QCOMPARE(PdfText(pdf, false).trimmed(), QString::fromUtf8("¡￠￡¤￥￤§¨©a«"));
    const QString misplaced = MisplacedObjects(fixed);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
  }

  // The chart's page as Qt's writer gives it has the shape the rewrite
  // reads through the cross-reference table: should a later Qt compress
  // the maps or write a cross-reference stream, this fails with the reason.
  void pdfTextLayerOfQtsPageFound() {
    Chart c;
    QVERIFY(c.Open());
    QByteArray bytes;
    {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QPdfWriter writer(&buffer);
      QPainter painter(&writer);
      chartexport::RenderPage(painter, c.Picture(), QSize(writer.width(), writer.height()));
    }
    QString problem;
    const QByteArray fixed = chartexport::WithShiftJisText(bytes, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(fixed != bytes);  // "～" and "･" named anew
    const QString misplaced = MisplacedObjects(fixed);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
  }

  // A file laid out otherwise than Qt's writer lays it out is left as it is,
  // with the reason; one laid out so is rewritten, also with a length kept
  // in an object of its own.
  void pdfTextLayerThroughTheTable_data() {
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<QString>("problem");  // a word of the reason; empty: rewritten
    const QByteArray map = "1 beginbfchar\n<0001> <301C>\nendbfchar\n";
    const QByteArray font = "<< /Type /Font /Subtype /Type0 /ToUnicode 3 0 R >>";
    const QByteArray length = QByteArray::number(map.size());
    auto stream = [&map](const QByteArray& dictionary) {
      return dictionary + "\nstream\n" + map + "\nendstream";
    };
    QTest::newRow("plain") << PdfOf({"<< /Type /Catalog >>", font, stream("<< /Length " + length + " >>")})
                           << QString();
    QTest::newRow("length apart")
        << PdfOf({"<< /Type /Catalog >>", font, stream("<< /Length 4 0 R >>"), length}) << QString();
    QTest::newRow("compressed map")
        << PdfOf({"<< /Type /Catalog >>", font,
                  stream("<< /Length " + length + " /Filter /FlateDecode >>")})
        << QStringLiteral("compressed");
    QTest::newRow("length too long")
        << PdfOf({"<< /Type /Catalog >>", font, stream("<< /Length 999 >>")})
        << QStringLiteral("/Length");
    QTest::newRow("earlier table")
        << PdfOf({"<< /Type /Catalog >>", font, stream("<< /Length " + length + " >>")}, "/Prev 9")
        << QStringLiteral("earlier table");
    QByteArray misplaced = PdfOf({"<< /Type /Catalog >>", font, stream("<< /Length " + length + " >>")});
    const qsizetype third = misplaced.indexOf("\n3 0 obj") + 1;
    misplaced.replace(misplaced.indexOf(QByteArray::number(third).rightJustified(10, '0')), 10,
                      QByteArray::number(third + 2).rightJustified(10, '0'));
    QTest::newRow("object elsewhere") << misplaced << QStringLiteral("not where");
    // startxref naming a cross-reference stream instead of a table.
    QByteArray xrefStream = PdfOf({"<< /Type /Catalog >>", font, stream("<< /Length " + length + " >>")});
    const qsizetype table = xrefStream.indexOf("xref\n0 ");
    xrefStream.replace(table, xrefStream.size() - table,
                       "4 0 obj\n<< /Type /XRef /Size 5 /W [1 2 1] /Length 0 >>\nstream\n\nendstream\n"
                       "endobj\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n");
    QTest::newRow("cross-reference stream") << xrefStream << QStringLiteral("table is a stream");
  }
  void pdfTextLayerThroughTheTable() {
    QFETCH(QByteArray, pdf);
    QFETCH(QString, problem);
    QString why = QStringLiteral("unset");
    const QByteArray out = chartexport::WithShiftJisText(pdf, &why);
    if (!problem.isEmpty()) {
      QVERIFY2(why.contains(problem), qPrintable(why));
      QCOMPARE(out, pdf);
      return;
    }
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(out.contains("<0001> <FF5E>"));
    QVERIFY(!out.contains("301C"));
    const QString misplaced = MisplacedObjects(out);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    // The map's stream as long as its /Length, written in its dictionary.
    const qsizetype data = out.indexOf("stream\n", out.indexOf("\n3 0 obj")) + 7;
    const qsizetype lengthAt = out.indexOf("/Length ", out.indexOf("\n3 0 obj")) + 8;
    const qint64 length = out.mid(lengthAt, out.indexOf(' ', lengthAt) - lengthAt).toLongLong();
    QCOMPARE(out.mid(data + length, 10), QByteArray("\nendstream"));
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
