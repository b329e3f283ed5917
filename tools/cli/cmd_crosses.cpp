// zelkova-cli crosses: the inbreeding crosses of a horse as the cross
// table lists them, with their sides and exact shares, over 2 to 12
// generations.
#include <cstdio>
#include <memory>
#include <string>

#include "analysis/cross_analysis.h"
#include "analysis/cross_table.h"
#include "analysis/ancestor_graph.h"
#include "analysis/inbreeding.h"
#include "analysis/pedigree_analysis.h"
#include "cli_commands.h"
#include "cli_common.h"
#include "cli_output.h"
#include "format_records.h"
#include "common/command_line.h"
#include "common/locale_text.h"

namespace zelkova::cli {

namespace {

// Registers the crosses subcommand and prints the crosses of one pedigree as text, csv or json.
// RunCrosses checks the options, has the session build the pedigree, then sends it down one of
// three paths that all end in FinishOutput. The text path, PrintCrosses, is visible outside this
// file and needs only a session whose pedigree is already built. It joins two views of the same
// pedigree: the table lines from the cross list, and the sides and exact shares from the analysis.
const char kCrossesDescription[] = N_(
    "Builds the pedigree of the horse at record position N, or of the horse\n"
    "named TEXT, in CATEGORY, and prints its inbreeding crosses as the cross\n"
    "table shows them: NAME<TAB>YEAR:PERCENT%:PATTERN, the male crosses first,\n"
    "then a line of 36 '-' and the female crosses (NAME with \"(f)\").\n"
    "Each line goes on with <TAB>SIDES<TAB>EXACT%<TAB>FROM: the generations of\n"
    "the cross on the sire's (S) and the dam's (D) side as 4S×5S×3D, its share\n"
    "not rounded, and 'sire' or 'dam' when that parent's pedigree holds every\n"
    "occurrence (the parent's own cross), '-' otherwise.\n"
    "No crosses print nothing. Names are escaped: TAB \\t, CR \\r, LF \\n,\n"
    "another control byte or a byte that is no Shift-JIS character \\xNN,\n"
    "\\ \\\\.");
// Marked for translation here and looked up by _() in AddCrosses, like the description.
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
  // Both option checks come before the session, so a bad combination ends with status 2 without a
  // record being looked up.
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

  // A reference to the pedigree the session holds. Its own generation count is used from here on,
  // so crosses and analysis cover the same depth.
  const Pedigree& shown = session.Built();
  switch (format) {
    case OutputFormat::kText: PrintCrosses(session, o.coefficient); break;
    case OutputFormat::kCsv:
      session.Print(CrossesCsv(CrossesOf(shown, shown.m_nGenerations),
                               AnalysePedigree(shown, shown.m_nGenerations)));
      break;
    case OutputFormat::kJson: {
      const CrossList crosses = CrossesOf(shown, shown.m_nGenerations);
      // The json takes the cross list by pointer, so the list is a named local that outlives the
      // call.
      PrintJson(HorseJson(shown, {.crosses = &crosses, .coefficient = o.coefficient}));
      break;
    }
  }
  return FinishOutput();
}

}  // namespace

void PrintCrosses(CCliSession& session, bool coefficient) {
  const Pedigree& shown = session.Built();
  const CrossList crosses = CrossesOf(shown, shown.m_nGenerations);
  const PedigreeAnalysis analysis = AnalysePedigree(shown, shown.m_nGenerations);
  // Holds pointers, not copies, so the analysis stays a local for the whole loop.
  const std::vector<const AnalysedCross*> byGroup = CrossesByGroup(analysis);
  // Gives, for each cross line in printed order, the index of its cross in the list.
  const std::vector<size_t> order = TableOrder(crosses);
  size_t next = 0;  // the cross of the next line that is no rule
  // Each line is a copy because it is edited. The name is cut only when a TAB stands exactly at
  // kCrossNameWidth; the second substr starts at that TAB, so the separator survives the escaping.
  for (std::string line : CrossTableLines(crosses)) {
    // The name's column is cut to its bytes first and then escaped, so
    // that a name never splits its line and no escape is cut in two.
    if (line.size() > kCrossNameWidth && line[kCrossNameWidth] == '\t')
      line = EscapeText(line.substr(0, kCrossNameWidth)) + line.substr(kCrossNameWidth);
    // Every cross line has its TAB; the rule before the females has none.
    if (line.find('\t') != std::string::npos && next < order.size()) {
      // Indexes in order start at 0 and groups at 1: with order {2, 0} the first cross line takes
      // group 3 and the second group 1. The counter advances even when the group has no analysed
      // cross, so later lines keep their own fields; such a line is printed without the extra
      // ones.
      const size_t group = order[next++] + 1;
      if (group < byGroup.size() && byGroup[group]) line += CrossFieldsText(*byGroup[group]);
    }
    session.Print(line + "\n");
  }
  // Outside the loop, so the two lines appear even for a pedigree without crosses.
  if (coefficient) {
    // Shared ending of both lines; for five generations it reads "% over 5 generations".
    const std::string over = "% over " + std::to_string(analysis.m_nGenerations) + " generations\n";
    session.Print("coefficient " + CoefficientPercentText(analysis.m_nCoefficient, kPathShift) + over);
    session.Print("coefficient with the ancestors' inbreeding " +
                  FractionPercentText(analysis.m_dAncestorCoefficient) + over);
  }
}

RunCommand AddCrosses(CLI::App& app) {
  auto o = std::make_shared<CrossesOptions>();
  CLI::App* command = AddCommand(app, "crosses", _("print the inbreeding crosses of a horse"),
                                 _(kCrossesDescription), _(kCrossesFooter));
  tools::AddCategoryArgument(*command, &o->category);
  AddHorseOptions(*command, &o->common);
  // The range is the one BuildHorsePedigree accepts, so a number outside it is refused at the
  // parse.
  command
      ->add_option("--generations", o->generations,
                   _("generations to build, 2 to 12 (default 5, the cross table's; 6 its "
                     "six-generation list)"))
      ->type_name("G")
      ->check(tools::NumberIn(2, 12));
  command->add_flag("--coefficient", o->coefficient,
                    _("end with the line 'coefficient P% over G generations', the inbreeding "
                      "coefficient of the generations built, and the line of the coefficient "
                      "with the ancestors' inbreeding (json: the field \"coefficient\"; not "
                      "with csv)"));
  // The column names serve the help only; CrossesCsv writes the table, so a change of its columns
  // has to be repeated here.
  AddFormatOption(*command, &o->format,
                  "name,year,share,pattern,male,sire_side,dam_side,exact_share,inherited_from");
  AddCommonOptions(*command, &o->common);
  // Sharing ownership keeps the options valid for the parser's writes and for the later run.
  return [o] { return RunCrosses(*o); };
}

}  // namespace zelkova::cli
