// zelkova-cli mating: the planned foal of a stallion and a mare, printed as
// 'pedigree' prints a horse and then as 'crosses' lists its crosses.
#include <cstdio>
#include <memory>
#include <string>

#include "analysis/cross_analysis.h"
#include "analysis/cross_table.h"
#include "analysis/inbreeding.h"
#include "cli_commands.h"
#include "cli_common.h"
#include "cli_output.h"
#include "common/command_line.h"
#include "common/locale_text.h"
#include "database/db_format.h"
#include "format_records.h"

namespace zelkova::cli {

namespace {

// Selects a stallion and a mare, joins their positions into one planned subject, and has the
// session build the chart of their foal. The subject goes first to the record check and then to
// OpenSubject; the chart, the history and the crosses are read only after that. Text output runs
// the pedigree printer and the cross printer one after the other on the same session, while JSON
// gathers the same data into a single object.
const char kMatingDescription[] = N_(
    "Builds the pedigree of the planned foal of a stallion and a mare, a foal\n"
    "that is not in the database: index 0 is the foal, named SIRE×DAM, index 1\n"
    "and its ancestors the stallion's, index 2 and its ancestors the mare's.\n"
    "Prints the lines of 'pedigree' (the history entry of the foal reads\n"
    "N<TAB>planned<TAB>SIREPOS/DAMPOS<TAB>NAME), then the crosses in the lines\n"
    "of 'crosses' over the generations built.\n"
    "--format json prints one object as 'pedigree' does for a horse, with\n"
    "\"planned\": true; csv is refused (the pedigree and the crosses are two\n"
    "tables with different columns).\n"
    "A foal's name longer than a name field holds is cut, and marked with\n"
    "'…' (json: \"name_cut\": true).");
const char kMatingFooter[] = N_(
    "Exit status 0 on success, 1 when a horse is not found or the data\n"
    "directory is wrong, 2 for bad arguments.");

// The sire and dam members borrow the name and pos fields of CommonOptions, so that SelectHorse
// can be used for each parent. The session itself is opened with the third member, common.
struct MatingOptions {
  CommonOptions sire;  // --sire / --sire-pos in name / pos
  CommonOptions dam;   // --dam / --dam-pos
  int generations = 5;
  bool coefficient = false;
  std::string format;
  std::vector<std::string> lineSires;
  CommonOptions common;
};

int RunMating(const MatingOptions& o) {
  OutputFormat format;
  if (!ChooseOutputFormat(o.format, o.common.sjis, &format)) return kExitUsage;
  // Refused before the session is opened, so the answer is status 2 even when the data directory
  // is wrong.
  if (format == OutputFormat::kCsv)
    return Fail(_("--format csv: the pedigree and the crosses of a mating are two tables with "
                  "different columns (use --format text or json)"),
                kExitUsage);
  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  uint32_t sirePos = 0;
  uint32_t damPos = 0;
  // The category is fixed for each parent and not taken from the command line. The sire comes
  // first, so when neither parent can be selected, the sire's status is the one returned.
  if (int status = SelectHorse(session, kStallion, o.sire, &sirePos, "--sire-pos", "--sire");
      status != kExitOk)
    return status;
  if (int status = SelectHorse(session, kBroodmare, o.dam, &damPos, "--dam-pos", "--dam");
      status != kExitOk)
    return status;
  CPedigreeDoc& doc = session.Doc();
  // Holds both positions at once; the sire's has to come first, as it is a position in the
  // stallion file and the other one in the broodmare file.
  const PedigreeSubject pair = PedigreeSubject::Planned(sirePos, damPos);
  // False has two causes. If the notifier has shown something, the reason is already printed;
  // otherwise a record is missing, and as the result does not say which, the message names both
  // positions with their files.
  if (!doc.HoldsRecord(pair)) {
    if (session.Notifier().m_bShown) return kExitFailed;  // the notifier has printed why
    return Fail(Subst(_("there is no record at position %1 of %2 or %3 of %4"),
                      {std::to_string(sirePos), dbformat::kRecordFile[kStallion],
                       std::to_string(damPos), dbformat::kRecordFile[kBroodmare]}),
                kExitFailed);
  }
  // Must come before the calls to Built and History below, which read what it sets up.
  if (!session.OpenSubject(pair, o.generations)) return kExitFailed;
  if (format == OutputFormat::kJson) {
    const Pedigree& shown = session.Built();
    std::vector<std::optional<uint32_t>> lines;
    // Read before anything is printed, so a failure returns its status without leaving half a JSON
    // object behind.
    if (int status = ReadLines(session, o.lineSires, &lines); status != kExitOk) return status;
    // Uses the generation count held by the chart, so the crosses cover the same generations as
    // the ancestors printed with them.
    const CrossList crosses = CrossesOf(shown, shown.m_nGenerations);
    // The struct is given pointers to the local lines and crosses, which outlive the call. The
    // designators must stay in the order in which the struct declares its fields, and fields not
    // named keep their defaults.
    PrintJson(HorseJson(shown, {.ancestors = true,
                                .lines = &lines,
                                .history = &doc.History(),
                                .crosses = &crosses,
                                .coefficient = o.coefficient}));
  } else {
    // The order is part of the output: the pedigree with its history first, then the crosses.
    PrintPedigree(session);
    PrintCrosses(session, o.coefficient);
  }
  return FinishOutput();
}

}  // namespace

// Registers options for two parents in place of the category argument and horse options of the
// commands that take a single horse.
RunCommand AddMating(CLI::App& app) {
  auto o = std::make_shared<MatingOptions>();
  CLI::App* command =
      AddCommand(app, "mating", _("print the pedigree and crosses of a planned mating"),
                 _(kMatingDescription), _(kMatingFooter));
  command->add_option("--sire", o->sire.name, _("the stallion's name as the tools print it or as stored"))
      ->type_name("NAME");
  command->add_option("--sire-pos", o->sire.pos, _("the stallion's record position"))
      ->type_name("P");
  command->add_option("--dam", o->dam.name, _("the mare's name as the tools print it or as stored"))
      ->type_name("NAME");
  command->add_option("--dam-pos", o->dam.pos, _("the mare's record position"))->type_name("P");
  // The range stands in the help text and in the check, and the default in MatingOptions and in
  // the help text; a change has to touch them together.
  command->add_option("--generations", o->generations, _("generations to build, 2 to 12 (default 5)"))
      ->type_name("G")
      ->check(tools::NumberIn(2, 12));
  command->add_flag("--coefficient", o->coefficient,
                    _("end with the line 'coefficient P% over G generations' and the line of "
                      "the coefficient with the ancestors' inbreeding (json: the field "
                      "\"coefficient\")"));
  // The place of the csv column list is taken by a note, because RunMating turns csv down after
  // the format has been chosen.
  AddFormatOption(*command, &o->format, _("refused: two tables"));
  AddLineSireOption(*command, &o->lineSires);
  AddCommonOptions(*command, &o->common);
  return [o] { return RunMating(*o); };
}

}  // namespace zelkova::cli
