// A race-record file from one input, looked up for a shown name and turned
// into the results texts, with the graded races of its slots looked up in
// graded-race files from the same input; the race figures of a family's
// horse of that name from the same files agree with them.
// Input: the race-record file, the shown name, the graded-race file (the
// same text stands for every country).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/pedigree_doc.h"
#include "fuzz_support.h"
#include "platform/byte_source.h"
#include "platform/disk_file_opener.h"
#include "platform/paths.h"
#include "records/family_records.h"
#include "records/graded_race.h"
#include "records/race_record.h"
#include "records/results_text.h"
#include "settings/profile.h"

using namespace zelkova;

namespace {

constexpr size_t kParts = 3;
constexpr size_t kMaxNameBytes = 60;
const char kCountries[] = "ACEFGIJNRU";

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string seisekiDir = fuzz::ScratchSubdir("seiseki");
  static const std::string g1Dir = fuzz::ScratchSubdir("g1");
  static const std::string iniPath = fuzz::ScratchDir() + "/ZELKOVA.INI";

  std::vector<std::string_view> parts = fuzz::SplitParts(data, size, kParts);
  const std::string name(parts[1].substr(0, kMaxNameBytes));
  fuzz::ClearDir(seisekiDir);
  fuzz::WriteFile(ReadPathCandidates(seisekiDir, RaceRecordFileName(name)).front(), parts[0]);
  for (const char* c = kCountries; *c; ++c)
    fuzz::WriteFile(g1Dir + "/" + GradedRaceFileName(uint8_t(*c)), parts[2]);

  // One document for the process: its destructor writes the settings file.
  static CProfile profile(iniPath);
  static fuzz::CSilentNotifier notifier;
  static CPedigreeDoc doc(profile, notifier);
  DocDirectories dirs = doc.Directories();
  dirs.m_strSeisekiDir = seisekiDir;
  dirs.m_strG1Dir = g1Dir;
  doc.SetDirectories(dirs);

  RaceResultBlock block{};
  const bool found = FindRaceRecord(doc, name, block);
  RaceResultBlock direct{};
  const RaceRecordResult result = ScanRaceRecordFile(seisekiDir, name, direct);
  Check(found == (result == RaceRecordResult::kFound));
  if (found) Check(block == direct);

  CResultsData results(doc, name);
  const bool loaded = results.Load();
  Check(loaded == found);
  // The four race lists stay in step, one element at most per slot.
  const size_t races = results.RaceNames().size();
  Check(races <= size_t(kGradedSlotCount));
  Check(results.Grades().size() == races && results.Courses().size() == races &&
        results.FinishCodes().size() == races);
  // The family's join of the same files: the same record, and no more
  // graded-race wins than races found.
  FamilyHorse horse;
  horse.name = name;
  CDiskFileOpener files;
  std::vector<std::string> unopened;
  AddRaceFigures(files, seisekiDir, g1Dir, {&horse}, &unopened);
  Check(horse.race.found == found);
  Check(horse.race.starts == block[kBlockOffCareerStarts] &&
        horse.race.wins == block[kBlockOffCareerWins]);
  Check(horse.race.gradedWins <= races);
  (void)results.TitleText().size();
  (void)results.RaceText().size();
  (void)results.CareerText().size();
  (void)results.AgeText().size();
  return 0;
}
