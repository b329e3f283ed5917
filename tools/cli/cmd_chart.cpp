// zelkova-cli chart: the chart of a horse as a PNG, SVG or PDF file, drawn
// by the viewer's renderer with the information block below it. Only this
// command starts Qt (on the offscreen platform when there is no display);
// the others run without it.
#include <QDate>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "cli_commands.h"
#include "cli_common.h"
#include "common/command_line.h"
#include "settings/keys.h"
#include "settings/profile.h"
#include "shell/font_setup.h"
#include "view/chart_export.h"

namespace zelkova::cli {
namespace {

const char kChartDescription[] =
    "Writes the five-generation chart of the horse at record position N, or of\n"
    "the horse named TEXT, in CATEGORY, with the name, year, category, crosses\n"
    "and date below it. A PNG or SVG is WIDTH pixels wide; the chart is HEIGHT\n"
    "pixels high and the block is added below it. A PDF is one A4 landscape\n"
    "page with the chart fitted to it. The file is written whole or not at all.";
const char kChartFooter[] =
    "Exit status 0 on success, 1 when the horse is not found, the data directory\n"
    "is wrong or the file cannot be written, 2 for bad arguments.";

struct ChartOptions {
  int category = 0;
  std::string out;
  std::string format;
  int width = 1200;
  int height = 800;
  CommonOptions common;
};

constexpr long long kMinSide = 16;
constexpr long long kMaxSide = 20000;

// The face of a chart font from the settings, or its default; the settings
// file is only read.
std::string FontFace(CPedigreeDoc& doc, const char* key, const char* fallback) {
  std::string face = doc.Profile().GetProfileString(keys::kEnviron, key, "");
  return face.empty() ? fallback : face;
}

// Qt's own notes (a missing runtime directory and the like) are not the
// command's output; only its errors reach standard error.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "zelkova-cli: %s\n", text.toLocal8Bit().constData());
}

// Qt for this command only; the offscreen platform unless a display is set
// or a platform is asked for.
int WriteChart(CCliSession& session, const std::string& out, chartexport::Format format,
               QSize chartSize) {
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "zelkova-cli";
  static char* argv[] = {name, nullptr};
  qInstallMessageHandler(QuietQtMessages);
  QGuiApplication app(argc, argv);
  RegisterFontSubstitutions();
  CPedigreeDoc& doc = session.Doc();
  const chartexport::ChartPicture picture{
      doc, FontFace(doc, keys::kEngFont, keys::kEngFontDefault),
      FontFace(doc, keys::kJpnFont, keys::kJpnFontDefault),
      chartexport::MakeChartInfo(doc, QDate::currentDate())};
  QString error;
  if (!chartexport::WriteChartFile(QString::fromStdString(out), format, picture, chartSize,
                                   &error))
    return Fail("cannot write " + out + ": " + error.toStdString(), kExitFailed);
  return kExitOk;
}

int RunChart(const ChartOptions& o) {
  std::optional<chartexport::Format> format =
      o.format.empty() ? chartexport::FormatFromFileName(QString::fromStdString(o.out))
                       : chartexport::FormatFromWord(QString::fromStdString(o.format));
  if (!format) format = chartexport::Format::kPng;
  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  if (int status = SelectAndBuild(session, o.category, o.common, kChartGenerations);
      status != kExitOk)
    return status;
  return WriteChart(session, o.out, *format, QSize(o.width, o.height));
}

}  // namespace

RunCommand AddChart(CLI::App& app) {
  auto o = std::make_shared<ChartOptions>();
  CLI::App* command = AddCommand(app, "chart", "write the chart of a horse as PNG, SVG or PDF",
                                 kChartDescription, kChartFooter);
  tools::AddCategoryArgument(*command, &o->category);
  AddHorseOptions(*command, &o->common);
  command->add_option("--out", o->out, "the file to write")->type_name("FILE")->required();
  command
      ->add_option("--format", o->format, "png, svg or pdf (default: the suffix of FILE, else png)")
      ->type_name("F")
      ->check(tools::Stated(CLI::IsMember({"png", "svg", "pdf"})));
  const std::string sides = std::to_string(kMinSide) + " to " + std::to_string(kMaxSide);
  command->add_option("--width", o->width, "chart width in pixels, " + sides + " (default 1200; png, svg)")
      ->type_name("W")
      ->check(tools::Stated(CLI::Range(int(kMinSide), int(kMaxSide))));
  command->add_option("--height", o->height, "chart height in pixels, " + sides + " (default 800; png, svg)")
      ->type_name("H")
      ->check(tools::Stated(CLI::Range(int(kMinSide), int(kMaxSide))));
  AddCommonOptions(*command, &o->common);
  return [o] { return RunChart(*o); };
}

}  // namespace zelkova::cli
