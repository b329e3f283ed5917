// zelkova-mkdb: builds a database (data/, seiseki/, g1/ under OUTDIR) from
// source files, or a synthetic one of N horses.
//
//   zelkova-mkdb --source SRCDIR [--encoding utf-8|cp932] [--strict] --out OUTDIR
//   zelkova-mkdb --synthetic N [--seed S] --out OUTDIR
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/command_line.h"
#include "platform/file_size_signal.h"
#include "dbbuild/sources.h"
#include "dbbuild/synthetic.h"

namespace {

const char kFooter[] =
    "The source files are horses.csv, races.csv and g1/<COUNTRY>.csv under\n"
    "SRCDIR, as described in source-formats.md of the documentation.\n"
    "Exit status 0 when the database was written, 1 when a source file is\n"
    "wrong or the output cannot be written, 2 for bad arguments.";

struct MkdbOptions {
  std::string encoding;
  bool strict = false;
  std::string source;
  std::string out;
  uint32_t count = 0;
  uint64_t seed = 1;
};

}  // namespace

int main(int argc, char** argv) {
  zelkova::IgnoreFileSizeSignal();
  CLI::App app("Builds a ZELKOVA database from source files, or a synthetic one.");
  zelkova::tools::SetUpProgram(app, "zelkova-mkdb");
  app.footer(kFooter);
  MkdbOptions o;
  CLI::Option* source =
      app.add_option("--source", o.source, "directory of the source files")->type_name("SRCDIR");
  CLI::Option* synthetic =
      app.add_option("--synthetic", o.count, "make a synthetic population of N horses, 1 to 10000000")
          ->type_name("N")
          ->check(zelkova::tools::Stated(CLI::Range(1u, 10000000u)));
  app.add_option("--seed", o.seed, "seed of the synthetic population (default 1)")
      ->type_name("S")
      ->needs(synthetic);
  CLI::Option* encoding =
      app.add_option("--encoding", o.encoding,
                     "encoding of the source files, utf-8 or cp932 (Shift-JIS); "
                     "by default each file that is valid UTF-8 is read as UTF-8, "
                     "any other as Shift-JIS")
          ->type_name("ENC")
          ->check(zelkova::tools::Stated(CLI::IsMember({"utf-8", "cp932"})))
          ->needs(source);
  CLI::Option* strict =
      app.add_flag("--strict", o.strict,
                   "refuse parents that name no horse of the sources (exit status 1)")
          ->needs(source);
  app.add_option("--out", o.out, "the directory to write data/, seiseki/ and g1/ into")
      ->type_name("OUTDIR")
      ->required();
  source->excludes(synthetic);
  if (int status = zelkova::tools::ParseCommandLine(app, argc, argv); status >= 0) return status;
  if (source->count() == synthetic->count()) {
    std::fputs("zelkova-mkdb: give either --source SRCDIR or --synthetic N\n"
               "Run 'zelkova-mkdb --help' for the usage.\n",
               stderr);
    return zelkova::tools::kExitUsage;
  }

  zelkova::build::CDatabaseSet set;
  std::string error;
  if (synthetic->count()) {
    zelkova::build::SyntheticCounts counts;
    if (!MakeSyntheticSet(o.count, o.seed, &set, &counts, &error)) {
      std::fprintf(stderr, "zelkova-mkdb: %s\n", error.c_str());
      return 1;
    }
  } else {
    zelkova::build::SourceOptions options;
    if (encoding->count())
      options.encoding = o.encoding == "cp932" ? zelkova::build::SourceEncoding::kCp932
                                               : zelkova::build::SourceEncoding::kUtf8;
    options.strict = strict->count() > 0;
    zelkova::build::SourceReport report;
    const bool read = zelkova::build::ReadSources(o.source, options, &set, &report, &error);
    for (const std::string& warning : report.warnings)
      std::fprintf(stderr, "zelkova-mkdb: %s\n", warning.c_str());
    if (!read) {
      std::fprintf(stderr, "zelkova-mkdb: %s\n", error.c_str());
      return 1;
    }
    if (report.unknownParents)
      std::fprintf(stderr,
                   "zelkova-mkdb: %zu parent name%s no horse of its category in the sources; "
                   "each became an ancestor without parents (--strict refuses them)\n",
                   report.unknownParents, report.unknownParents == 1 ? " names" : "s name");
  }
  if (!zelkova::build::WriteDatabaseSet(o.out, &set, &error)) {
    std::fprintf(stderr, "zelkova-mkdb: %s\n", error.c_str());
    return 1;
  }
  std::printf("zelkova-mkdb: %s: %u stallion, %u broodmare, %u in-training records; "
              "%zu race-record files, %zu graded races\n",
              o.out.c_str(), set.horses.RecordCount(0), set.horses.RecordCount(1),
              set.horses.RecordCount(2), set.raceRecords.FileCount(), set.gradedRaces.size());
  return 0;
}
