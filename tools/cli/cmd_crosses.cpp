// zelkova-cli crosses: the inbreeding crosses of a horse as the cross
// table lists them, over five or six generations.
#include <cstdio>
#include <memory>
#include <string>

#include "analysis/cross_analysis.h"
#include "analysis/cross_table.h"
#include "analysis/inbreeding.h"
#include "cli_commands.h"
#include "cli_common.h"
#include "cli_output.h"
#include "format_records.h"
#include "common/command_line.h"
#include "common/locale_text.h"

namespace zelkova::cli {

namespace {

const char kCrossesDescription[] = N_(
    "Builds the pedigree of the horse at record position N, or of the horse\n"
    "named TEXT, in CATEGORY, and prints its inbreeding crosses as the cross\n"
    "table shows them: NAME<TAB>YEAR:PERCENT%:PATTERN, the male crosses first,\n"
    "then a line of 36 '-' and the female crosses (NAME with \"(f)\").\n"
    "No crosses print nothing. Names are escaped: TAB \\t, CR \\r, LF \\n,\n"
    "another control byte or a byte that is no Shift-JIS character \\xNN,\n"
    "\\ \\\\.");
const char kCrossesFooter[] = N_(
    "Exit status 0 on success, 1 when the horse is not found or the data\n"
    "directory is wrong, 2 for bad arguments.");

struct CrossesOptions {
  int category = 0;
  int generations = 5;
  bool coefficient = false;
  std::string format;
  CommonOptions common;
};

int RunCrosses(const CrossesOptions& o) {
  OutputFormat format;
  if (!ChooseOutputFormat(o.format, o.common.sjis, &format)) return kExitUsage;
  if (format == OutputFormat::kCsv && o.coefficient)
    return Fail(_("--coefficient: the csv table of crosses has no place for the coefficient "
                  "(use --format text or json)"),
                kExitUsage);
  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  if (int status =
          SelectAndBuild(session, o.category, o.common, o.generations);
      status != kExitOk)
    return status;

  const Pedigree& shown = session.Doc().Shown();
  switch (format) {
    case OutputFormat::kText: PrintCrosses(session, o.coefficient); break;
    case OutputFormat::kCsv:
      session.Print(CrossesCsv(CrossesOf(shown, shown.m_nGenerations)));
      break;
    case OutputFormat::kJson: {
      const CrossList crosses = CrossesOf(shown, shown.m_nGenerations);
      PrintJson(HorseJson(shown, {.crosses = &crosses, .coefficient = o.coefficient}));
      break;
    }
  }
  return FinishOutput();
}

}  // namespace

void PrintCrosses(CCliSession& session, bool coefficient) {
  const Pedigree& shown = session.Doc().Shown();
  // The name's column is cut to its bytes first and then escaped, so that
  // a name never splits its line and no escape is cut in two.
  for (std::string line : CrossTableLines(CrossesOf(shown, shown.m_nGenerations))) {
    if (line.size() > kCrossNameWidth && line[kCrossNameWidth] == '\t')
      line = EscapeText(line.substr(0, kCrossNameWidth)) + line.substr(kCrossNameWidth);
    session.Print(line + "\n");
  }
  if (coefficient) {
    session.Print("coefficient " +
                  CoefficientPercentText(CoefficientOf(shown, shown.m_nGenerations)) + "% over " +
                  std::to_string(shown.m_nGenerations) + " generations\n");
  }
}

RunCommand AddCrosses(CLI::App& app) {
  auto o = std::make_shared<CrossesOptions>();
  CLI::App* command = AddCommand(app, "crosses", _("print the inbreeding crosses of a horse"),
                                 _(kCrossesDescription), _(kCrossesFooter));
  tools::AddCategoryArgument(*command, &o->category);
  AddHorseOptions(*command, &o->common);
  command
      ->add_option("--generations", o->generations,
                   _("5 (the cross table, default) or 6 (its six-generation list)"))
      ->type_name("G")
      ->transform(tools::OneOf({"5", "6"}));
  command->add_flag("--coefficient", o->coefficient,
                    _("end with the line 'coefficient P% over G generations', the inbreeding "
                      "coefficient of the generations built (json: the field \"coefficient\"; "
                      "not with csv)"));
  AddFormatOption(*command, &o->format, "name,year,share,pattern,male");
  AddCommonOptions(*command, &o->common);
  return [o] { return RunCrosses(*o); };
}

}  // namespace zelkova::cli
