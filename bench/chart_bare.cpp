// The reference of the ChartExport benchmarks: the same chart file as
// `zelkova-cli chart` writes, drawn by bare QPainter calls. It starts Qt
// the same way, reads the same pedigree and cross list from the database,
// and draws the same picture (the 62 named boxes on their bands, the years,
// the lines, the subject's box and the block's texts at the block's
// places) in one plain font of each kind at one size, with no fitting of
// names and no rewriting of the file.
//
//   chart_bare png|svg|pdf FILE DATA_DIR CATEGORY POSITION [WIDTH HEIGHT]
#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/horse_category.h"
#include "database/pedigree_doc.h"
#include "quiet_notifier.h"
#include "settings/keys.h"
#include "settings/profile.h"
#include "shell/font_setup.h"
#include "shell/sjis.h"
#include "view/chart_export.h"
#include "view/chart_geometry.h"
#include "view/info_block.h"

namespace {

// The pedigree and the block's texts are held by reference, so both must outlive every drawing
// call; the fonts are copies.
struct Bare {
  const zelkova::Pedigree& data;
  const chartexport::ChartInfo& info;
  QFont latin, japanese;
};

// Passes width and height rather than two corners, because a QRect built from corners counts the
// far corner as inside. Left 10 and right 20 give a width of 10, pixels 10 to 19.
QRect Device(const chart::Rect& r, QSize chart) {
  const chart::Rect d = chart::ToDevice(r, chart.width(), chart.height());
  return QRect(d.left, d.top, d.right - d.left, d.bottom - d.top);
}

// Paints back to front, each layer covering the one before: bands, names and years, lines, then
// the subject's box. Coordinates count from the chart's top left corner, so the painter must not
// be translated yet.
void DrawChart(QPainter& painter, const Bare& bare, QSize chart) {
  const QColor sire(166, 202, 240), dam(255, 251, 240);
  painter.fillRect(QRect(QPoint(0, 0), chart), Qt::white);
  // Column c has 2 << c bands, so 2, 4 and 8 in the first three, and even k takes the sire colour.
  for (int c = 0; c < chart::kColumns; ++c)
    for (int k = 0; k < (2 << c); ++k)
      painter.fillRect(Device(chart::Band(c, k), chart), k % 2 == 0 ? sire : dam);
  const int box = chart::FontPixelHeight(chart.height());
  for (int a = 1; a <= chart::kLastIndex; ++a) {
    const QRect r = Device(chart::NameBox(a), chart);
    const std::string& name = bare.data.Name(size_t(a));
    painter.setFont(chart::IsJapaneseName(name) ? bare.japanese : bare.latin);
    painter.setPen(bare.data.DupGroup(size_t(a)) ? QColor(128, 0, 0) : QColor(Qt::black));
    // This drawText overload takes the baseline, not the top of the text, hence the step down by
    // four fifths of the box: 12 pixels for a box of 15.
    painter.drawText(r.left() + 1, r.top() + box * 4 / 5, FromSjis(name, SjisText::kFromFiles));
    const QString year = QString::fromStdString(chart::YearText(bare.data.Year(size_t(a))));
    // Years appear only in generations 1 to 3, in the pen colour still set from the name.
    if (zelkova::GenerationOfIndex(a) > 3 || year.isEmpty()) continue;
    const chart::Point at = chart::YearOrigin(a);
    painter.setFont(bare.latin);
    painter.drawText(chart::ToDeviceX(at.x, chart.width()),
                     chart::ToDeviceY(at.y, chart.height()) + box * 4 / 5, year);
  }
  painter.setPen(QColor(0, 0, 255));
  for (const chart::Line& line : chart::Lines())
    painter.drawLine(chart::ToDeviceX(line.from.x, chart.width()),
                     chart::ToDeviceY(line.from.y, chart.height()),
                     chart::ToDeviceX(line.to.x, chart.width()),
                     chart::ToDeviceY(line.to.y, chart.height()));
  const QRect subject = Device(chart::SubjectBox(600), chart);
  // The shadow goes first so that the white fill hides the part under the box. The outline comes
  // last, since fillRect draws none.
  painter.fillRect(Device(chart::SubjectShadow(600), chart), Qt::black);
  painter.fillRect(subject, Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(subject);
  painter.setFont(bare.japanese);
  painter.drawText(subject.left() + 4, subject.top() + box * 4 / 5, bare.info.title);
}

// Places everything from (0, 0), relying on the caller to have moved the origin below the chart,
// and sets no pen, so the black left by DrawChart applies.
void DrawBlock(QPainter& painter, const Bare& bare, int width, int line) {
  const chartexport::BlockLayout b = chartexport::LayOutBlock(bare.info, width, line);
  auto text = [&](const QRect& r, const QFont& font, const QString& s, int dx = 0) {
    painter.setFont(font);
    painter.drawText(r.left() + dx, r.top() + line * 4 / 5, s);
  };
  text(b.heading, bare.japanese, bare.info.title);
  text(b.maleLabel, bare.japanese, chartexport::MalesLabel());
  text(b.femaleLabel, bare.japanese, chartexport::FemalesLabel());
  auto column = [&](const QList<QRect>& rows, const QList<chartexport::CrossRow>& crosses) {
    // Stops at the shorter list, so crosses beyond the laid out rows are not drawn.
    for (int i = 0; i < crosses.size() && i < rows.size(); ++i) {
      const chartexport::CrossRow& c = crosses[i];
      text(rows[i], c.japanese ? bare.japanese : bare.latin, c.name);
      // The fields of a row sit at fixed multiples of the line height: with a line of 20, the year
      // starts 240 pixels in, the share 300 and the pattern 380.
      text(rows[i], bare.latin, c.year, line * 12);
      text(rows[i], bare.latin, c.share, line * 15);
      text(rows[i], bare.latin, c.pattern, line * 19);
    }
  };
  column(b.maleRows, bare.info.males);
  column(b.femaleRows, bare.info.females);
  text(b.coefficient, bare.japanese, bare.info.coefficient);
  text(b.date, bare.japanese, bare.info.date, b.date.width() - 8 * line);
}

void DrawPicture(QPainter& painter, const Bare& bare, QSize chart) {
  DrawChart(painter, bare, chart);
  // Must follow DrawChart. The shift stays on the painter, so a painter can take this picture only
  // once.
  painter.translate(0, chart.height());
  DrawBlock(painter, bare, chart.width(), chartexport::InfoLineHeight(chart.height()));
}

bool Write(const QString& format, const QString& path, const Bare& bare, QSize chart,
           QSize picture) {
  if (format == QLatin1String("png")) {
    QImage image(picture, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and DrawChart whitens only the chart's part, not the
    // block below it.
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPicture(painter, bare, chart);
    // Painting has to be finished before the image is saved.
    painter.end();
    return image.save(path, "PNG");
  }
  if (format == QLatin1String("svg")) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setResolution(96);
    svg.setSize(picture);
    // With a view box equal to the size, one SVG unit is one pixel of the picture.
    svg.setViewBox(QRect(QPoint(0, 0), picture));
    svg.setTitle(bare.info.title);
    QPainter painter(&svg);
    DrawPicture(painter, bare, chart);
    return painter.end();
  }
  QPdfWriter pdf(path);
  pdf.setTitle(bare.info.title);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  QPainter painter(&pdf);
  // The same picture scaled to the page.
  const qreal scale = std::min(qreal(pdf.width()) / picture.width(),
                               qreal(pdf.height()) / picture.height());
  // The smaller ratio keeps the proportions and fits both sides: a 1200 by 1000 picture on a 2400
  // by 1600 area gets 1.6, not 2. The page layout must be set earlier, as it decides pdf.width()
  // and pdf.height().
  painter.scale(scale, scale);
  DrawPicture(painter, bare, chart);
  return painter.end();
}

// Qt's notes (a missing runtime directory and the like) are no output of
// the reference, as they are none of zelkova-cli's.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  // After a fatal message Qt still ends the program once this handler returns.
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace

// Exits with 2 for a wrong argument count, 1 when the subject cannot be opened or the file not
// written, and 0 otherwise. WIDTH and HEIGHT come together or not at all.
int main(int argc, char** argv) {
  if (argc != 6 && argc != 8) {
    std::fprintf(stderr, "usage: chart_bare png|svg|pdf FILE DATA_DIR CATEGORY POSITION [WIDTH HEIGHT]\n");
    return 2;
  }
  // Has to precede QGuiApplication, which picks its platform plugin on construction; a value
  // already in the environment wins.
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(QuietQtMessages);
  QGuiApplication app(argc, argv);
  RegisterFontSubstitutions();
  zelkova::CProfile profile(std::string(argv[2]) + ".ini");
  zelkova::bench::CQuietNotifier notifier;
  zelkova::CPedigreeDoc doc(profile, notifier);
  // Changes a copy and sets it back, so the other directories keep their values.
  zelkova::DocDirectories dirs = doc.Directories();
  dirs.m_strDataDir = argv[3];
  doc.SetDirectories(dirs);
  if (!doc.OpenSubject({zelkova::HorseCategory(std::atoi(argv[4])),
                        uint32_t(std::strtoul(argv[5], nullptr, 10))}))
    return 1;
  std::remove((std::string(argv[2]) + ".ini").c_str());
  const QSize chart = argc == 8 ? QSize(std::atoi(argv[6]), std::atoi(argv[7])) : QSize(1200, 800);
  const chartexport::ChartInfo info = chartexport::MakeChartInfo(doc.Shown(), QDate::currentDate());
  const int box = chart::FontPixelHeight(chart.height());
  QFont latin(ResolvedFamily(QString::fromUtf8(zelkova::keys::kEngFontDefault)));
  QFont japanese(ResolvedFamily(FromSjis(zelkova::keys::kJpnFontDefault, SjisText::kProgram)));
  // Both fonts get three quarters of the box height, 12 pixels for a box of 16, and serve the
  // chart and the block alike.
  latin.setPixelSize(box * 3 / 4);
  japanese.setPixelSize(box * 3 / 4);
  const Bare bare{doc.Shown(), info, latin, japanese};
  const chartexport::ChartPicture picture{doc.Shown(), zelkova::keys::kEngFontDefault,
                                          zelkova::keys::kJpnFontDefault, info};
  return Write(QString::fromUtf8(argv[1]), QString::fromLocal8Bit(argv[2]), bare, chart,
               chartexport::PictureSize(picture, chart))
             ? 0
             : 1;
}
