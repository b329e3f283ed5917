// A graded-race file from one input, read line by line, each key looked up
// again, and a results block's slots from the same input added through
// the results texts.
// Input: the graded-race file (the same text stands for every country),
// the 60 bytes of the ten slots and the figures after them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "database/pedigree_doc.h"
#include "fuzz_support.h"
#include "platform/binary_file.h"
#include "records/graded_race.h"
#include "records/results_text.h"
#include "settings/profile.h"

using namespace zelkova;

namespace {

constexpr size_t kParts = 2;
constexpr size_t kMaxLines = 64;
const char kCountries[] = "ACEFGIJNRU";

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string g1Dir = fuzz::ScratchSubdir("g1");
  static const std::string iniPath = fuzz::ScratchDir() + "/ZELKOVA.INI";

  std::vector<std::string_view> parts = fuzz::SplitParts(data, size, kParts);
  for (const char* c = kCountries; *c; ++c)
    fuzz::WriteFile(g1Dir + "/" + GradedRaceFileName(uint8_t(*c)), parts[0]);

  // Every line read keeps the field limits; the first line of each key is
  // the one the lookup finds.
  CBinaryFile file;
  Check(file.Open(g1Dir + "/JAP.GRD"));
  CGradedRaceReader reader(file);
  GradedRaceLine line;
  std::map<std::string, GradedRace> first;
  size_t lines = 0;
  while (reader.ReadLine(line)) {
    Check(!line.raceField.empty() && line.raceField.size() <= kGradedMaxRaceField);
    Check(!line.course.empty() && line.course.size() <= kGradedMaxCourse);
    Check(!line.key.empty() && line.key.size() <= kGradedMaxKey);
    Check(++lines <= parts[0].size());
    first.emplace(line.key, GradedRace{RaceNameOf(line.raceField), line.grade, line.course});
  }
  file.Close();
  size_t looked = 0;
  for (const auto& [key, expected] : first) {
    if (++looked > kMaxLines) break;
    GradedRace race;
    Check(FindGradedRace(g1Dir, 'J', key, &race) == GradedLookup::kFound);
    Check(race.name == expected.name && race.grade == expected.grade &&
          race.course == expected.course);
  }

  // One document for the process: its destructor writes the settings file.
  static CProfile profile(iniPath);
  static fuzz::CSilentNotifier notifier;
  static CPedigreeDoc doc(profile, notifier);
  DocDirectories dirs = doc.Directories();
  dirs.m_strG1Dir = g1Dir;
  doc.SetDirectories(dirs);
  RaceResultBlock block{};
  if (!parts[1].empty())
    std::memcpy(block.data(), parts[1].data(), std::min(parts[1].size(), block.size()));
  CResultsData results(doc, "fuzz");
  results.SetBlock(block);
  const size_t races = results.RaceNames().size();
  Check(races <= size_t(kGradedSlotCount));
  Check(results.Grades().size() == races && results.Courses().size() == races &&
        results.FinishCodes().size() == races);
  (void)results.RaceText().size();
  (void)results.AgeText().size();
  return 0;
}
