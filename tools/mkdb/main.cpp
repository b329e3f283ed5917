// zelkova-mkdb: builds a database (data/, seiseki/, g1/ under OUTDIR) from
// source files, or a synthetic one of N horses.
//
//   zelkova-mkdb --source SRCDIR [--encoding ENC] [--strict] --out OUTDIR
//   zelkova-mkdb --synthetic N [--seed S] --out OUTDIR
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/checked_output.h"
#include "common/command_line.h"
#include "common/locale_text.h"
#include "platform/file_size_signal.h"
#include "dbbuild/sources.h"
#include "dbbuild/synthetic.h"

namespace {

// N_ only marks the text for translation, since a constant is initialised before main has set up
// the locale; main passes it through _() when it sets the footer.
const char kFooter[] = N_(
    "The source files are horses.csv, races.csv and g1/<COUNTRY>.csv under\n"
    "SRCDIR, as described in source-formats.md of the documentation.\n"
    "Exit status 0 when the database was written, 1 when a source file is\n"
    "wrong or the output cannot be written, 2 for bad arguments.");

// The parser writes straight into these fields, and the initial values stand for options not
// given. A value can't show whether its option was used (seed 1 may be typed or the default), so
// main asks the option objects for their counts instead.
struct MkdbOptions {
  std::string encoding;
  bool strict = false;
  std::string source;
  std::string out;
  uint32_t count = 0;
  uint64_t seed = 1;
};

// The options whose values name files and are used as the bytes given.
const std::vector<std::string> kFileOptions = {"--source", "--out"};

// A usage error after the parse, said as the parse says its own.
int Refuse(const char* message) {
  zelkova::tools::PrintMessage(message);
  zelkova::tools::PointToHelp("");
  return zelkova::tools::kExitUsage;
}

// The message of a count when it is not 0: `one` for 1, `many` for more.
void PrintCount(size_t count, const char* one, const char* many) {
  // Both texts arrive already translated, with %1 standing for the number: a count of 1 picks
  // `one`, 3 picks `many`, and 0 prints nothing.
  if (count)
    zelkova::tools::PrintMessage(zelkova::tools::Subst(count == 1 ? one : many, {std::to_string(count)}));
}

}  // namespace

// Parses the arguments, refuses combinations that make no sense, then fills one CDatabaseSet
// either from source files or from the generator. Both ways meet at WriteDatabaseSet and the
// summary line. A failure while filling or writing prints the text left in `error` and returns 1.
int main(int argc, char** argv) {
  namespace tools = zelkova::tools;
  zelkova::IgnoreFileSizeSignal();
  tools::UseDefaultBrokenPipeSignal();
  // Must come before DecodeArguments, whose failure message is itself translated and names the
  // locale's encoding.
  tools::SetUpLocale("zelkova-mkdb");
  std::vector<std::string> args;
  std::string bad;
  if (!tools::DecodeArguments(argc, argv, kFileOptions, &args, &bad)) {
    tools::PrintMessage(tools::Subst(_("the argument '%1' is not text of the locale's encoding %2"),
                                     {bad, tools::LocaleCodeset()}));
    return tools::kExitUsage;
  }
  CLI::App app(_("Builds a ZELKOVA database from source files, or a synthetic one."));
  tools::SetUpProgram(app, "zelkova-mkdb");
  app.footer(_(kFooter));
  // The options added below hold references to these fields, so `o` has to stay in place until the
  // parse is done.
  MkdbOptions o;
  CLI::Option* source =
      app.add_option("--source", o.source, _("directory of the source files"))->type_name("SRCDIR");
  // The lower bound keeps the promise MakeSyntheticSet asks for, at least 1 horse, and the upper
  // one fits the uint32_t field.
  CLI::Option* synthetic =
      app.add_option("--synthetic", o.count,
                     _("make a synthetic population of N horses, 1 to 10000000"))
          ->type_name("N")
          ->check(tools::NumberIn(1, 10000000));
  CLI::Option* seed =
      app.add_option("--seed", o.seed, _("seed of the synthetic population (default 1)"))
          ->type_name("S")
          ->check(tools::NumberIn(0, UINT64_MAX));
  // Aliases are folded into the first name of their group, so sjis is stored as cp932. The choice
  // of SourceEncoding further down compares with that one name only.
  CLI::Option* encoding =
      app.add_option("--encoding", o.encoding,
                     _("encoding of the source files: utf-8 (also utf8) or cp932 (Shift-JIS; "
                       "also sjis, shift_jis, shift-jis, windows-31j, ms932), in any letter "
                       "case; by default each file that is valid UTF-8 is read as UTF-8 and "
                       "any other as Shift-JIS if it is valid Shift-JIS; a file with a "
                       "UTF-16 byte-order mark is read as UTF-16"))
          ->type_name("ENC")
          ->transform(tools::OneOf(
              {"utf-8=utf8", "cp932=sjis=shift_jis=shift-jis=shiftjis=windows-31j=ms932"}));
  CLI::Option* strict = app.add_flag(
      "--strict", o.strict,
      _("refuse parents that name no horse of the sources, and loops of parents (exit status 1)"));
  tools::Required(app.add_option("--out", o.out,
                                 _("the directory to write data/, seiseki/ and g1/ into (required)")))
      ->type_name("OUTDIR");
  // A status of 0 or more ends the run here; a negative one means carry on.
  if (int status = tools::ParseCommandLine(app, args); status >= 0) return status;
  // Equal counts catch both mistakes at once: 0 and 0 when neither is given, 1 and 1 when both
  // are.
  if (source->count() == synthetic->count())
    return Refuse(_("give either --source SRCDIR or --synthetic N"));
  if (seed->count() && !synthetic->count()) return Refuse(_("--seed goes with --synthetic N"));
  if ((encoding->count() || strict->count()) && !source->count())
    return Refuse(_("--encoding and --strict go with --source SRCDIR"));

  zelkova::build::CDatabaseSet set;
  std::string error;
  if (synthetic->count()) {
    // A synthetic set can be large: its race records go to their files as
    // they are made.
    zelkova::build::SyntheticCounts counts;
    // The order matters: streaming to the output directory has to be set up before the first race
    // record is made, and || skips the generator if that fails.
    if (!zelkova::build::StreamDatabaseSet(o.out, &set, &error) ||
        !MakeSyntheticSet(o.count, o.seed, &set, &counts, &error)) {
      tools::PrintMessage(error);
      return 1;
    }
  } else {
    zelkova::build::SourceOptions options;
    // Without --encoding the field keeps its default, leaving the choice to be made for each file.
    if (encoding->count())
      options.encoding = o.encoding == "cp932" ? zelkova::build::SourceEncoding::kCp932
                                               : zelkova::build::SourceEncoding::kUtf8;
    options.strict = strict->count() > 0;
    zelkova::build::SourceReport report;
    // The result is kept rather than tested at once, so that warnings gathered before a failure
    // are still printed ahead of the error.
    const bool read = zelkova::build::ReadSources(o.source, options, &set, &report, &error);
    for (const std::string& warning : report.warnings)
      tools::PrintMessage(warning);
    if (!read) {
      tools::PrintMessage(error);
      return 1;
    }
    PrintCount(report.unknownParents,
               _("%1 parent name names no horse of its category in the sources; each became an "
                 "ancestor without parents (--strict refuses them)"),
               _("%1 parent names name no horse of its category in the sources; each became an "
                 "ancestor without parents (--strict refuses them)"));
    PrintCount(report.parentLoops,
               _("%1 parent loop is in the sources; the database holds it as it stands "
                 "(--strict refuses it)"),
               _("%1 parent loops are in the sources; the database holds them as they stand "
                 "(--strict refuses them)"));
  }
  // This has to be the same directory that StreamDatabaseSet was given, as a synthetic set already
  // has race records there.
  if (!zelkova::build::WriteDatabaseSet(o.out, &set, &error)) {
    tools::PrintMessage(error);
    return 1;
  }
  // The figures come from the set itself, not from the report or the generator's counts, so one
  // line serves both ways of filling it. Categories 0, 1 and 2 are stallions, broodmares and
  // horses in training.
  tools::WriteOutput(tools::ToLocale(
      "zelkova-mkdb: " +
      tools::Subst(_("%1: %2 stallion, %3 broodmare, %4 in-training records; %5 race-record "
                     "files, %6 graded races"),
                   {o.out, std::to_string(set.horses.RecordCount(0)),
                    std::to_string(set.horses.RecordCount(1)),
                    std::to_string(set.horses.RecordCount(2)),
                    std::to_string(set.raceRecords.FileCount()),
                    std::to_string(set.gradedRaces.size())}) +
      "\n"));
  return tools::FinishOutput(0);
}
