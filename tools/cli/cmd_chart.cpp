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
#include <string_view>

#include "cli_commands.h"
#include "cli_common.h"
#include "cli_output.h"
#include "common/checked_output.h"
#include "common/command_line.h"
#include "common/locale_text.h"
#include "settings/keys.h"
#include "settings/profile.h"
#include "shell/font_setup.h"
#include "view/chart_export.h"

namespace zelkova::cli {
namespace {

const char kChartDescription[] = N_(
    "Writes the five-generation chart of the horse at record position N, or of\n"
    "the horse named TEXT, in CATEGORY, with the name, year, category, crosses,\n"
    "inbreeding coefficient and date below it. A PNG, JPEG or SVG is WIDTH\n"
    "pixels wide; the chart is HEIGHT pixels high and the block is added below\n"
    "it. A PDF is one A4 landscape page with the chart fitted to it. The format\n"
    "is F, else the extension of FILE (.png, .jpg or .jpeg, .svg, .pdf), else\n"
    "PNG; an extension that names another format, or none of these, is refused.\n"
    "FILE \"-\" writes to standard output. A file is written whole or not at all.");
const char kChartFooter[] = N_(
    "Exit status 0 on success, 1 when the horse is not found, the data directory\n"
    "is wrong or the file cannot be written, 2 for bad arguments.");

struct ChartOptions {
  int category = 0;
  std::string out;
  std::string format;
  int width = 1200;
  int height = 800;
  CommonOptions common;
};

constexpr long long kMinSide = 16;
constexpr char kStandardOutput[] = "-";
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
    Fail(text.toStdString(), kExitFailed);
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
      doc.Shown(), FontFace(doc, keys::kEngFont, keys::kEngFontDefault),
      FontFace(doc, keys::kJpnFont, keys::kJpnFontDefault),
      chartexport::MakeChartInfo(doc.Shown(), QDate::currentDate())};
  QString error;
  if (out == kStandardOutput) {
    QByteArray bytes;
    if (!chartexport::ChartFileBytes(format, picture, chartSize, &bytes, &error))
      return Fail(Subst(_("cannot make the chart: %1"), {error.toStdString()}), kExitFailed);
    tools::WriteOutput(std::string_view(bytes.constData(), size_t(bytes.size())));
    return FinishOutput();
  }
  if (!chartexport::WriteChartFile(QString::fromStdString(out), format, picture, chartSize,
                                   &error))
    return Fail(Subst(_("cannot write %1: %2"), {out, error.toStdString()}), kExitFailed);
  return kExitOk;
}

// The format of the output: --format, else the file's extension, else
// PNG. Nothing, with the reason told, when the extension names another
// format than --format or none that can be written.
std::optional<chartexport::Format> OutputFormat(const ChartOptions& o) {
  const QString out = QString::fromStdString(o.out);
  const QString extension =
      o.out == kStandardOutput ? QString() : chartexport::FileExtension(out);
  const std::optional<chartexport::Format> named = chartexport::FormatFromWord(extension);
  if (!extension.isEmpty() && !named) {
    Fail(Subst(_("--out: %1: the extension .%2 names no format that can be written "
                 "(.png, .jpg, .jpeg, .svg, .pdf)"),
               {o.out, extension.toStdString()}),
         kExitUsage);
    return std::nullopt;
  }
  if (o.format.empty()) return named.value_or(chartexport::Format::kPng);
  const std::optional<chartexport::Format> asked =
      chartexport::FormatFromWord(QString::fromStdString(o.format));
  if (named && asked && *named != *asked) {
    Fail(Subst(_("--out: %1: the extension .%2 does not match --format %3"),
               {o.out, extension.toStdString(), o.format}),
         kExitUsage);
    return std::nullopt;
  }
  return asked;
}

int RunChart(const ChartOptions& o) {
  const std::optional<chartexport::Format> format = OutputFormat(o);
  if (!format) return kExitUsage;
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
  CLI::App* command = AddCommand(app, "chart", _("write the chart of a horse as PNG, JPEG, SVG or PDF"),
                                 _(kChartDescription), _(kChartFooter));
  tools::AddCategoryArgument(*command, &o->category);
  AddHorseOptions(*command, &o->common);
  tools::Required(command->add_option("--out", o->out,
                                      _("the file to write (required); - for standard output")))
      ->type_name("FILE");
  command
      ->add_option("--format", o->format,
                   _("png, jpg (or jpeg), svg or pdf (default: the extension of FILE, else png)"))
      ->type_name("F")
      ->transform(tools::OneOf({"png", "jpg", "jpeg", "svg", "pdf"}));
  const std::string sides =
      Subst(_("%1 to %2"), {std::to_string(kMinSide), std::to_string(kMaxSide)});
  command->add_option("--width", o->width,
                      Subst(_("chart width in pixels, %1 (default 1200; png, jpg, svg)"), {sides}))
      ->type_name("W")
      ->check(tools::NumberIn(kMinSide, kMaxSide));
  command->add_option("--height", o->height,
                      Subst(_("chart height in pixels, %1 (default 800; png, jpg, svg)"), {sides}))
      ->type_name("H")
      ->check(tools::NumberIn(kMinSide, kMaxSide));
  AddCommonOptions(*command, &o->common);
  return [o] { return RunChart(*o); };
}

}  // namespace zelkova::cli
