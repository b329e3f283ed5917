// zelkova-cli pedigree: build a horse's pedigree and print the arrays and
// the history, one line per ancestor index.
#include <cstdio>
#include <memory>
#include <string>

#include "cli_commands.h"
#include "cli_common.h"
#include "cli_output.h"
#include "format_records.h"
#include "common/command_line.h"
#include "common/locale_text.h"

namespace zelkova::cli {

namespace {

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

// The initializers are the values used when an option is not given, so generations stays at 5
// without --generations.
struct PedigreeOptions {
  int category = 0;
  int generations = 5;
  std::string format;
  CommonOptions common;
};

}  // namespace

// Writes the text form straight from the document's parallel arrays, one line per index, with the
// history after it. It has external linkage, unlike the helpers around it, so other commands can
// call it.
void PrintPedigree(CCliSession& session) {
  const CPedigreeDoc& doc = session.Doc();
  // A build fills names, years and positions alike; the marks cover them.
  for (size_t i = 0; i < doc.m_aName.size(); ++i) {
    // The marks may be fewer than the names; an index past their end counts as group 0.
    const unsigned group = i < doc.m_aDupGroup.size() ? doc.m_aDupGroup[i] : 0;
    // A planned foal is no record: position 0, as in the json.
    const uint32_t pos = i == 0 && doc.m_bPlannedMating ? 0 : doc.m_aPos[i];
    // Escaping comes before the line is put together, so a TAB or LF inside a name cannot split a
    // field or a line.
    const std::string name = EscapeText(doc.m_aName[i]);
    // The foal's name gets its cut mark after the escaping, so the mark's bytes go out as they
    // are.
    session.Print(std::to_string(i) + "\t" + (i == 0 ? ShownFoalName(doc, name) : name) + "\t" +
                  std::to_string(doc.m_aYear[i]) + "\t" + std::to_string(pos) +
                  "\t" + std::to_string(group) + "\n");
  }
  session.Print("history\n");
  for (size_t k = 0; k < doc.m_aHistPos.size(); ++k) {
    // A planned mating: its stallion's and its mare's positions.
    const bool planned = doc.m_aHistCategory[k] == kPlannedHistory && k < doc.m_aHistDamPos.size();
    // A planned mating joins both positions with a slash: stallion 12 and mare 34 give "12/34".
    // Other entries show one number.
    const std::string position =
        std::to_string(doc.m_aHistPos[k]) +
        (planned ? "/" + std::to_string(doc.m_aHistDamPos[k]) : std::string());
    // Entries are numbered from 1. The cut test looks at the current document's foal, so the mark
    // is added just to a planned entry that bears that foal's name.
    session.Print(std::to_string(k + 1) + "\t" +
                  (planned ? "planned" : CategoryLabel(doc.m_aHistCategory[k])) + "\t" + position +
                  "\t" +
                  (planned && doc.m_aHistName[k] == doc.m_aName[0]
                       ? ShownFoalName(doc, EscapeText(doc.m_aHistName[k]))
                       : EscapeText(doc.m_aHistName[k])) +
                  "\n");
  }
}

namespace {

// The format is settled before the session is opened, so a bad --format ends with the usage status
// before any pedigree is built.
int RunPedigree(const PedigreeOptions& o) {
  OutputFormat format;
  if (!ChooseOutputFormat(o.format, o.common.sjis, &format)) return kExitUsage;
  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  if (int status =
          SelectAndBuild(session, o.category, o.common, o.generations);
      status != kExitOk)
    return status;
  CPedigreeDoc& doc = session.Doc();
  switch (format) {
    case OutputFormat::kText: PrintPedigree(session); break;
    case OutputFormat::kCsv: session.Print(PedigreeCsv(doc)); break;
    case OutputFormat::kJson:
      // HorseJson reads the crosses through a pointer to the document's own list, so the list has
      // to be built before the call and cleared after the json is printed.
      doc.BuildCrossList();
      PrintJson(HorseJson(doc, {.ancestors = true, .crosses = &doc.m_aCross}));
      doc.ClearCrossList();
      break;
  }
  return FinishOutput();
}

}  // namespace

// The parser keeps raw pointers into the options, and the returned lambda holds the shared
// ownership once this function ends. The caller must therefore keep the returned command through
// parsing as well as for the run.
RunCommand AddPedigree(CLI::App& app) {
  auto o = std::make_shared<PedigreeOptions>();
  CLI::App* command = AddCommand(app, "pedigree", _("print a horse's pedigree and the history"),
                                 _(kPedigreeDescription), _(kPedigreeFooter));
  tools::AddCategoryArgument(*command, &o->category);
  AddHorseOptions(*command, &o->common);
  // The range check works at parse time: 1 or 8 is refused before RunPedigree starts.
  command->add_option("--generations", o->generations, _("generations to build, 2 to 7 (default 5)"))
      ->type_name("G")
      ->check(tools::NumberIn(2, 7));
  AddFormatOption(*command, &o->format, "index,generation,side,name,year,position,group");
  AddCommonOptions(*command, &o->common);
  return [o] { return RunPedigree(*o); };
}

}  // namespace zelkova::cli
