// zelkova-cli chart: the chart of a horse as a PNG, JPEG, SVG or PDF file,
// drawn by the viewer's renderer with the information block below it. The
// drawing is in the chart library (chart/chart_library.h), loaded by this
// command only, so that no other command loads Qt.
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "chart/chart_library.h"
#include "cli_commands.h"
#include "cli_common.h"
#include "cli_output.h"
#include "common/checked_output.h"
#include "common/command_line.h"
#include "common/locale_text.h"
#include "common/program_folder.h"

namespace zelkova::cli {
namespace {

// Registers the chart subcommand and runs it. AddChart binds the options to a shared ChartOptions
// and returns a closure, which later calls RunChart with the parsed values. RunChart loads the
// drawing library, lets it settle the format, builds the horse's pedigree in a session, and hands
// the session's document to the library as a job. The cheaper failures come first: a missing
// library or a refused extension ends the run before the session is made. For a named file nothing
// more is done after the library returns; for "-" the bytes come back in the job and are written
// here.
const char kChartDescription[] = N_(
    "Writes the chart of G generations (5 to 9) of the horse at record position\n"
    "N, or of the horse named TEXT, in CATEGORY, with the name, year, category,\n"
    "crosses, inbreeding coefficient and date below it. A PNG, JPEG or SVG is\n"
    "WIDTH pixels wide; the chart is HEIGHT pixels high and the block is added\n"
    "below it; a chart of six generations or more is made as much larger as\n"
    "every name needs to be read. A PDF of five generations is one A4 landscape\n"
    "page with the chart fitted to it; of six or seven one A3 portrait page; of\n"
    "eight or nine one A3 portrait page for each parent or grandparent, with the\n"
    "part it holds named at its top. The format is F, else the extension of FILE\n"
    "(.png, .jpg or .jpeg, .svg, .pdf), else PNG; an extension that names\n"
    "another format, or none of these, is refused. FILE \"-\" writes to standard\n"
    "output. A file is written whole or not at all.");
// N_ only marks the text for the translators; the lookup happens through _() in AddChart. The
// statuses named here have to stay in step with what RunChart returns.
const char kChartFooter[] = N_(
    "Exit status 0 on success, 1 when the horse is not found, the data directory\n"
    "is wrong or the file cannot be written, 2 for bad arguments.");

// The parser writes into these fields, so they hold their defaults until an option is given. An
// empty format means that --format was not given and the extension of out decides.
struct ChartOptions {
  int category = 0;
  int generations = kChartGenerations;
  std::string out;
  std::string format;
  int width = 1200;
  int height = 800;
  CommonOptions common;
};

// Bounds of --width and --height alike, used both for the check and for the range in the help
// text.
constexpr long long kMinSide = 16;
constexpr long long kMaxSide = 20000;
constexpr char kStandardOutput[] = "-";

// The chart library, at ZELKOVA_CHART_LIBRARY from the program's folder
// (the build gives it), loaded and kept: nothing when it cannot be loaded
// (the reason said).
const chartlib::CChartLibrary* LoadChartLibrary() {
  // lexically_normal folds any ".." by text alone, without asking the file system, so the message
  // below shows a tidy path.
  const std::string path =
      (tools::ProgramFolder() / ZELKOVA_CHART_LIBRARY).lexically_normal().string();
  // RTLD_NOW resolves the library's functions at load, so a missing one is reported here and not
  // in the middle of a drawing. RTLD_LOCAL keeps its symbols out of the lookup of other libraries.
  // The handle is never closed, because the returned table leads to code inside the library.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // dlsym is skipped for a null handle, which could otherwise search the program's own symbols and
  // would replace the error left by dlopen.
  const auto entry = handle ? reinterpret_cast<chartlib::EntryFunction>(
                                  ::dlsym(handle, chartlib::kEntrySymbol))
                            : nullptr;
  if (!entry) {
    // Serves both failures, since dlerror gives the latest one, from dlopen or dlsym. It may
    // return null, hence the "?".
    const char* why = ::dlerror();
    Fail(Subst(_("cannot load the chart's drawing, %1: %2"), {path, why ? why : "?"}),
         kExitFailed);
    return nullptr;
  }
  return entry();
}

// The format of the output, as the library decides it from --format and
// the extension of --out; false, with the reason told, when the extension
// names another format than --format or none that can be written.
bool ChooseFormat(const chartlib::CChartLibrary& library, const ChartOptions& o,
                  std::string* format) {
  std::string extension;
  // The library fills in the format on success and the extension for the messages. A mismatch
  // leaves the switch for the message at the end.
  switch (library.chooseFormat(o.out, o.format, format, &extension)) {
    case chartlib::Choice::kOk: return true;
    case chartlib::Choice::kUnknownExtension:
      Fail(Subst(_("--out: %1: the extension .%2 names no format that can be written "
                   "(.png, .jpg, .jpeg, .svg, .pdf)"),
                 {o.out, extension}),
           kExitUsage);
      return false;
    case chartlib::Choice::kMismatch: break;
  }
  Fail(Subst(_("--out: %1: the extension .%2 does not match --format %3"),
             {o.out, extension, o.format}),
       kExitUsage);
  return false;
}

int RunChart(const ChartOptions& o) {
  const chartlib::CChartLibrary* library = LoadChartLibrary();
  if (!library) return kExitFailed;
  chartlib::CChartJob job;
  if (!ChooseFormat(*library, o, &job.format)) return kExitUsage;
  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  // The status passes through unchanged, so a bad --pos gives 2 and a horse that is not found
  // gives 1; the reason is already printed.
  if (int status = SelectAndBuild(session, o.category, o.common, o.generations);
      status != kExitOk)
    return status;
  // A plain pointer into the session, which therefore has to live until writeChart has returned.
  job.doc = &session.Doc();
  job.out = o.out;
  job.width = o.width;
  job.height = o.height;
  // Only prints: the status Fail returns is dropped, and the exit status depends on the result of
  // writeChart alone.
  job.report = [](const std::string& text) { Fail(text, kExitFailed); };
  if (!library->writeChart(job)) {
    if (o.out == kStandardOutput)
      return Fail(Subst(_("cannot make the chart: %1"), {job.error}), kExitFailed);
    return Fail(Subst(_("cannot write %1: %2"), {o.out, job.error}), kExitFailed);
  }
  // Output to "-" is complete only once FinishOutput has found that nothing was lost, so its
  // status is the command's.
  if (o.out != kStandardOutput) return kExitOk;
  tools::WriteOutput(job.bytes);
  return FinishOutput();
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
  command->add_option("--generations", o->generations,
                      _("generations of the chart, 5 to 9 (default 5)"))
      ->type_name("G")
      ->check(tools::NumberIn(kChartGenerations, kMaxChartGenerations));
  // Built from the constants, so the help reads "16 to 20000" and follows any change of the
  // bounds.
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
  // The closure holds a share of the options, which keeps them alive after this function returns,
  // through the parse and the run.
  return [o] { return RunChart(*o); };
}

}  // namespace zelkova::cli
