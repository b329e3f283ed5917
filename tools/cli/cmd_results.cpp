// zelkova-cli results: the race record of a horse, as the results dialog
// shows it: the title, the career line, the six age lines and the race
// lines, one text after the other.
#include <cstdio>
#include <memory>
#include <string>

#include "cli_common.h"
#include "cli_output.h"
#include "format_records.h"
#include "common/command_line.h"
#include "common/locale_text.h"
#include "platform/codec.h"
#include "records/results_text.h"

namespace zelkova::cli {
namespace {

const char kResultsDescription[] = N_(
    "Prints the race record of the horse at record position N, or of the\n"
    "horse named TEXT, in CATEGORY: title, career line, age lines and graded\n"
    "races, as the results dialog shows them (with --sjis: raw Shift-JIS\n"
    "with CR LF).");
const char kResultsFooter[] = N_(
    "Exit status 0 on success; 1 when the horse has no race record (said on\n"
    "standard error), or when the horse or a directory is wrong; 2 for bad\n"
    "arguments.");

struct ResultsOptions {
  int category = 0;
  std::string format;
  CommonOptions common;
};

// The generations of the chart the results command is given in the viewer.
constexpr int kChartGenerations = 5;

// The text of one box with its lines ended as the output wants: CR LF in
// raw Shift-JIS, LF otherwise, and a line end after the last line.
std::string BoxText(const std::string& text, bool rawSjis) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' && rawSjis) out += '\r';
    out += text[i];
  }
  if (out.empty() || out.back() != '\n') out += rawSjis ? "\r\n" : "\n";
  return out;
}

int RunResults(const ResultsOptions& o) {
  OutputFormat format;
  if (!ChooseOutputFormat(o.format, o.common.sjis, &format)) return kExitUsage;
  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  if (int status = SelectAndBuild(session, o.category, o.common, kChartGenerations);
      status != kExitOk)
    return status;
  if (!session.Doc().Shown().IsBuilt()) {
    return kExitFailed;
  }
  const std::string name = session.Doc().Shown().SubjectName();
  CResultsData results(session.Doc(), name);
  session.Use(CCliSession::Directories::kRecords);
  // The horse named with the directory looked in.
  session.Notifier().m_noRaceRecord = [&session, &name] {
    Fail(Subst(_("there is no race record of %1 in the race-record directory '%2'"),
               {SjisToUtf8(name), SjisToUtf8(session.Doc().Directories().m_strSeisekiDir)}),
         kExitFailed);
  };
  if (!results.Load()) return kExitFailed;  // the notifier has printed the message
  if (format == OutputFormat::kCsv) {
    session.Print(ResultsCsv(results));
    return FinishOutput();
  }
  if (format == OutputFormat::kJson) {
    PrintJson(HorseJson(session.Doc().Shown(), {.results = &results}));
    return FinishOutput();
  }
  const bool raw = session.Sjis();
  const std::string blankLine = raw ? "\r\n" : "\n";
  // Each line escaped after its columns were cut, as the race names are.
  session.Print(BoxText(EscapeLines(results.TitleText()), raw) + blankLine +
                BoxText(EscapeLines(results.CareerText()), raw) + blankLine +
                BoxText(EscapeLines(results.AgeText()), raw) + blankLine +
                BoxText(EscapeLines(results.RaceText()), raw));
  return FinishOutput();
}

}  // namespace

RunCommand AddResults(CLI::App& app) {
  auto o = std::make_shared<ResultsOptions>();
  CLI::App* command = AddCommand(app, "results", _("print the race record of a horse"),
                                 _(kResultsDescription), _(kResultsFooter));
  tools::AddCategoryArgument(*command, &o->category);
  AddHorseOptions(*command, &o->common);
  AddFormatOption(*command, &o->format, "section,age,starts,wins,race,grade,course,finish");
  AddCommonOptions(*command, &o->common);
  return [o] { return RunResults(*o); };
}

}  // namespace zelkova::cli
