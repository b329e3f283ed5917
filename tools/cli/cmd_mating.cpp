// zelkova-cli mating: the planned foal of a stallion and a mare, printed as
// 'pedigree' prints a horse and then as 'crosses' lists its crosses.
#include <cstdio>
#include <memory>
#include <string>

#include "analysis/cross_table.h"
#include "analysis/inbreeding.h"
#include "cli_commands.h"
#include "cli_common.h"
#include "cli_output.h"
#include "common/command_line.h"
#include "database/db_format.h"
#include "format_records.h"

namespace zelkova::cli {

namespace {

const char kMatingDescription[] =
    "Builds the pedigree of the planned foal of a stallion and a mare, a foal\n"
    "that is not in the database: index 0 is the foal, named SIRE×DAM, index 1\n"
    "and its ancestors the stallion's, index 2 and its ancestors the mare's.\n"
    "Prints the lines of 'pedigree' (the history entry of the foal reads\n"
    "N<TAB>planned<TAB>SIREPOS/DAMPOS<TAB>NAME), then the crosses in the lines\n"
    "of 'crosses' over the generations built.\n"
    "--format json prints one object as 'pedigree' does for a horse, with\n"
    "\"planned\": true; csv is refused (the pedigree and the crosses are two\n"
    "tables with different columns).";
const char kMatingFooter[] =
    "Exit status 0 on success, 1 when a horse is not found or the data\n"
    "directory is wrong, 2 for bad arguments.";

struct MatingOptions {
  CommonOptions sire;  // --sire / --sire-pos in name / pos
  CommonOptions dam;   // --dam / --dam-pos
  int generations = 5;
  bool coefficient = false;
  std::string format;
  CommonOptions common;
};

int RunMating(const MatingOptions& o) {
  OutputFormat format;
  if (!ChooseOutputFormat(o.format, o.common.sjis, &format)) return kExitUsage;
  if (format == OutputFormat::kCsv)
    return Fail("--format csv: the pedigree and the crosses of a mating are two tables with "
                "different columns (use --format text or json)",
                kExitUsage);
  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  uint32_t sirePos = 0;
  uint32_t damPos = 0;
  if (int status = SelectHorse(session, kStallion, o.sire, &sirePos, "--sire-pos", "--sire");
      status != kExitOk)
    return status;
  if (int status = SelectHorse(session, kBroodmare, o.dam, &damPos, "--dam-pos", "--dam");
      status != kExitOk)
    return status;
  CPedigreeDoc& doc = session.Doc();
  const PedigreeSubject pair = PedigreeSubject::Planned(sirePos, damPos);
  if (!doc.HoldsRecord(pair)) {
    if (session.Notifier().m_bShown) return kExitFailed;  // the notifier has printed why
    return Fail("there is no record at position " + std::to_string(sirePos) + " of " +
                    dbformat::kRecordFile[kStallion] + " or " + std::to_string(damPos) + " of " +
                    dbformat::kRecordFile[kBroodmare],
                kExitFailed);
  }
  if (!doc.OpenSubject(pair, o.generations)) return kExitFailed;
  if (format == OutputFormat::kJson) {
    doc.BuildCrossList();
    std::fputs(HorseJson(doc, {.ancestors = true,
                               .crosses = &doc.m_aCross,
                               .coefficient = o.coefficient})
                   .c_str(),
               stdout);
    doc.ClearCrossList();
  } else {
    PrintPedigree(session);
    PrintCrosses(session, o.coefficient);
  }
  return FinishOutput();
}

}  // namespace

RunCommand AddMating(CLI::App& app) {
  auto o = std::make_shared<MatingOptions>();
  CLI::App* command =
      AddCommand(app, "mating", "print the pedigree and crosses of a planned mating",
                 kMatingDescription, kMatingFooter);
  command->add_option("--sire", o->sire.name, "the stallion's stored name (UTF-8)")
      ->type_name("NAME");
  command->add_option("--sire-pos", o->sire.pos, "the stallion's record position")
      ->type_name("P");
  command->add_option("--dam", o->dam.name, "the mare's stored name (UTF-8)")->type_name("NAME");
  command->add_option("--dam-pos", o->dam.pos, "the mare's record position")->type_name("P");
  command->add_option("--generations", o->generations, "generations to build, 2 to 7 (default 5)")
      ->type_name("G")
      ->check(tools::Stated(CLI::Range(2, 7)));
  command->add_flag("--coefficient", o->coefficient,
                    "end with the line 'coefficient P% over G generations' (json: the\n"
                    "field \"coefficient\")");
  AddFormatOption(*command, &o->format, "refused: two tables");
  AddCommonOptions(*command, &o->common);
  return [o] { return RunMating(*o); };
}

}  // namespace zelkova::cli
