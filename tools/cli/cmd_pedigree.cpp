// zelkova-cli pedigree: build a horse's pedigree and print the arrays and
// the history, one line per ancestor index.
#include <cstdio>
#include <memory>
#include <string>

#include "analysis/cross_analysis.h"
#include "cli_commands.h"
#include "cli_common.h"
#include "cli_output.h"
#include "format_records.h"
#include "common/command_line.h"
#include "common/locale_text.h"

namespace zelkova::cli {

namespace {

// Builds the chart of one horse and prints it as tab-separated lines, csv or JSON. PrintPedigree
// stands outside the unnamed namespaces because the mating command calls it as well, which is why
// it also deals with planned foals. It reads the built chart and the history from the session, so
// selection and building must have succeeded before it is called. RunPedigree keeps that order and
// returns early when a step fails.
const char kPedigreeDescription[] = N_(
    "Builds the pedigree of the horse at record position N, or of the horse\n"
    "named TEXT, in CATEGORY. Prints one line per ancestor index:\n"
    "INDEX<TAB>NAME<TAB>YEAR<TAB>POSITION<TAB>GROUP (GROUP 0: occurs once),\n"
    "then 'history' and one line per entry: N<TAB>CATEGORY<TAB>POSITION<TAB>NAME.\n"
    "Names are escaped: TAB \\t, CR \\r, LF \\n, another control byte or a\n"
    "byte that is no Shift-JIS character \\xNN, \\ \\\\.");
const char kPedigreeFooter[] = N_(
    "Exit status 0 on success, 1 when the horse is not found or the data\n"
    "directory is wrong, 2 for bad arguments.");

// Filled by the parser after AddPedigree has returned; the lambda that runs the command shares
// ownership.
struct PedigreeOptions {
  int category = 0;
  int generations = 5;
  std::string format;
  std::vector<std::string> lineSires;
  CommonOptions common;
};

}  // namespace

// Takes everything from the session, so a caller has nothing to pass but must have built a chart
// first.
void PrintPedigree(CCliSession& session) {
  const Pedigree& shown = session.Built();
  for (size_t i = 0; i < shown.Size(); ++i) {
    // A planned foal is no record: position 0, as in the json.
    const uint32_t pos = i == 0 && shown.IsPlanned() ? 0 : shown.Pos(i);
    const std::string name = EscapeText(shown.Name(i));
    // An ancestor at index 1, born in 1990, at position 12 and occurring once gives the fields 1,
    // NAME, 1990, 12 and 0. Only index 0 goes through ShownFoalName, since only the subject can be
    // a planned foal.
    session.Print(std::to_string(i) + "\t" + (i == 0 ? ShownFoalName(shown, name) : name) + "\t" +
                  std::to_string(shown.Year(i)) + "\t" + std::to_string(pos) + "\t" +
                  std::to_string(shown.DupGroup(i)) + "\n");
  }
  session.Print("history\n");
  const std::vector<HistoryEntry>& history = session.Doc().History();
  // Entries are numbered from 1 in the output, unlike the ancestor lines above, whose index starts
  // at 0.
  for (size_t k = 0; k < history.size(); ++k) {
    // A planned mating: its stallion's and its mare's positions.
    const PedigreeSubject& subject = history[k].m_subject;
    // A planned mating of positions 12 and 34 gives "12/34"; any other entry gives its single
    // position, such as "12".
    const std::string position =
        std::to_string(subject.pos) +
        (subject.planned ? "/" + std::to_string(subject.damPos) : std::string());
    const std::string name = EscapeText(history[k].m_strName);
    // A planned entry prints a fixed word in place of a category. Its name goes through
    // ShownFoalName only if it equals the name of the chart's subject, because that function works
    // from the chart now shown; the stored names are compared, not the escaped ones.
    session.Print(std::to_string(k + 1) + "\t" +
                  (subject.planned ? "planned" : CategoryLabel(subject.category)) + "\t" +
                  position + "\t" +
                  (subject.planned && history[k].m_strName == shown.Name(0)
                       ? ShownFoalName(shown, name)
                       : name) +
                  "\n");
  }
}

namespace {

int RunPedigree(const PedigreeOptions& o) {
  OutputFormat format;
  if (!ChooseOutputFormat(o.format, o.common.sjis, &format)) return kExitUsage;
  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  // Covers both selecting the horse and building its chart, so Built can be read from here on.
  if (int status =
          SelectAndBuild(session, o.category, o.common, o.generations);
      status != kExitOk)
    return status;
  const CPedigreeDoc& doc = session.Doc();
  const Pedigree& shown = session.Built();
  // The csv form holds the chart alone; the history appears only in the text and JSON forms.
  switch (format) {
    case OutputFormat::kText: PrintPedigree(session); break;
    case OutputFormat::kCsv: session.Print(PedigreeCsv(shown)); break;
    case OutputFormat::kJson: {
      std::vector<std::optional<uint32_t>> byIndex;
      // Returning from inside the switch is harmless to the output, since nothing has been printed
      // yet on this path.
      if (int status = ReadLines(session, o.lineSires, &byIndex); status != kExitOk) return status;
      // The count comes from the chart, which keeps the crosses and the ancestors in one object to
      // the same generations.
      const CrossList crosses = CrossesOf(shown, shown.m_nGenerations);
      // The pointers refer to locals of this case and to the session's history, all alive until
      // the JSON is printed. The coefficient field is left at its default, unlike in the mating
      // command.
      PrintJson(HorseJson(shown, {.ancestors = true,
                                  .lines = &byIndex,
                                  .history = &doc.History(),
                                  .crosses = &crosses}));
      break;
    }
  }
  return FinishOutput();
}

}  // namespace

RunCommand AddPedigree(CLI::App& app) {
  auto o = std::make_shared<PedigreeOptions>();
  CLI::App* command = AddCommand(app, "pedigree", _("print a horse's pedigree and the history"),
                                 _(kPedigreeDescription), _(kPedigreeFooter));
  tools::AddCategoryArgument(*command, &o->category);
  AddHorseOptions(*command, &o->common);
  // The default of 5 is set in PedigreeOptions and repeated in the help text; the limits are
  // repeated there too, so they change together.
  command->add_option("--generations", o->generations, _("generations to build, 2 to 12 (default 5)"))
      ->type_name("G")
      ->check(tools::NumberIn(2, 12));
  AddFormatOption(*command, &o->format, "index,generation,side,name,year,position,group");
  AddLineSireOption(*command, &o->lineSires);
  AddCommonOptions(*command, &o->common);
  return [o] { return RunPedigree(*o); };
}

}  // namespace zelkova::cli
