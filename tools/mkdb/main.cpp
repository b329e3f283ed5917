// zelkova-mkdb: builds a database (data/, seiseki/, g1/ under OUTDIR) from
// UTF-8 source files, or a synthetic one of N horses.
//
//   zelkova-mkdb --source SRCDIR --out OUTDIR
//   zelkova-mkdb --synthetic N [--seed S] --out OUTDIR
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dbbuild/sources.h"
#include "dbbuild/synthetic.h"
#include "platform/file_size_signal.h"

namespace {

int Usage() {
  std::fputs("usage: zelkova-mkdb --source SRCDIR --out OUTDIR\n"
             "       zelkova-mkdb --synthetic N [--seed S] --out OUTDIR\n",
             stderr);
  return 2;
}

bool ParseNumber(const char* text, uint64_t max, uint64_t* value) {
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || v > max) return false;
  *value = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  zelkova::IgnoreFileSizeSignal();
  std::string source, out;
  uint64_t count = 0, seed = 1;
  bool synthetic = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (arg == "--source") {
      source = value;
    } else if (arg == "--out") {
      out = value;
    } else if (arg == "--synthetic") {
      synthetic = true;
      if (!ParseNumber(value, 10000000, &count) || count == 0) {
        std::fprintf(stderr, "zelkova-mkdb: --synthetic needs a count from 1 to 10000000\n");
        return 2;
      }
    } else if (arg == "--seed") {
      if (!ParseNumber(value, UINT64_MAX, &seed)) {
        std::fprintf(stderr, "zelkova-mkdb: --seed needs a non-negative number\n");
        return 2;
      }
    } else {
      return Usage();
    }
  }
  if (out.empty() || synthetic == !source.empty()) // exactly one of the two inputs
    return Usage();

  zelkova::build::CDatabaseSet set;
  std::string error;
  if (synthetic) {
    zelkova::build::SyntheticCounts counts;
    if (!MakeSyntheticSet(uint32_t(count), seed, &set, &counts, &error)) {
      std::fprintf(stderr, "zelkova-mkdb: %s\n", error.c_str());
      return 1;
    }
  } else if (!zelkova::build::ReadSources(source, &set, &error)) {
    std::fprintf(stderr, "zelkova-mkdb: %s\n", error.c_str());
    return 1;
  }
  if (!zelkova::build::WriteDatabaseSet(out, &set, &error)) {
    std::fprintf(stderr, "zelkova-mkdb: %s\n", error.c_str());
    return 1;
  }
  std::printf("zelkova-mkdb: %s: %u stallion, %u broodmare, %u in-training records; "
              "%zu race-record files, %zu graded races\n",
              out.c_str(), set.horses.RecordCount(0), set.horses.RecordCount(1),
              set.horses.RecordCount(2), set.raceRecords.FileCount(), set.gradedRaces.size());
  return 0;
}
