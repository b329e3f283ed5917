// Many lookups, builds, cross lists, text outputs and race-record looks in
// a row, on good and on missing files, hold no file open afterwards. The
// normal run does a few hundred; scripts/leakcheck.sh runs 100 000 under
// LeakSanitizer by setting ZELKOVA_FAULT_ITERATIONS.
#include <dirent.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/cross_analysis.h"
#include "database/db_test_support.h"
#include "dbbuild/race_files.h"
#include "records/results_text.h"

namespace zelkova::test {
namespace {

namespace fs = std::filesystem;

// Open file descriptors of this process.
int OpenDescriptors() {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(dir))
      if (entry->d_name[0] != '.') ++count;
    ::closedir(dir);
  }
  return count - 1;  // the directory stream itself
}

long Iterations() {
  const char* text = std::getenv("ZELKOVA_FAULT_ITERATIONS");
  const long n = text ? std::strtol(text, nullptr, 10) : 0;
  return n > 0 ? n : 300;
}

class RepeatedOperationsTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    if (!fs::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to count descriptors";
    m_builder.AddHorse(0, "sunday silence", 1986, "halo", "wishing well");
    m_builder.AddHorse(0, "halo", 1969, "hail to reason", "cosmah");
    m_builder.AddHorse(1, "wind in her hair", 1991, "halo", "burghclere");
    m_builder.AddHorse(2, "deep river", 2002, "sunday silence", "wind in her hair");
    m_builder.AddHorse(2, "dark sky", 2003, "halo", "wind in her hair");
    WriteDatabase();

    const std::string seiseki = m_strRoot + "/seiseki", g1 = m_strRoot + "/g1";
    fs::create_directory(seiseki);
    fs::create_directory(g1);
    build::CRaceRecordWriter races;
    build::RaceRecordInput spec;
    spec.name = "deep river";
    spec.careerStarts = 5;
    spec.graded = {{'J', "1", '1'}, {'U', "2", '2'}, {'E', "3", '3'}};  // ENG.GRD missing
    std::string error;
    ASSERT_TRUE(races.Add(spec, &error)) << error;
    ASSERT_TRUE(races.Write(seiseki, &error)) << error;
    ASSERT_TRUE(build::WriteGradedRaceFiles(
        g1, {{'J', "japan cup", "2400T", 1, "1"}, {'U', "breeders cup", "2000", 1, "2"}}, &error))
        << error;
    fs::create_directory(m_strRoot + "/txt");
    testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strTxtDir, m_strRoot + "/txt");
    testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strSeisekiDir, seiseki);
    testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strG1Dir, g1);
  }

  // One round of what a user does, good files and wrong directories alike.
  void OneRound(long i) {
    const char* texts[] = {"deep river", "d", "dz", "*", "s", "x"};
    const uint32_t pos = Find(2, texts[i % 6]);
    Build(2, pos != 0 ? pos : Pos(2, "dark sky"), 5 + int(i % 3));
    CrossesOf(Doc().Shown(), Doc().Shown().m_nGenerations);
    if (i % 4 == 0) WriteText(int(i % 8 == 0));
    CResultsData results(Doc(), Doc().Shown().Name(0));
    results.Load();
    if (i % 16 == 0) {
      const std::string data = Doc().Directories().m_strDataDir;
      testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strRoot + "/missing");
      Find(0, "s");
      EXPECT_FALSE(Doc().HoldsRecord({kStallion, 0}));
      testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, data);
    }
  }
};

TEST_F(RepeatedOperationsTest, NoFileStaysOpen) {
  OneRound(0);  // anything opened once for the process (locale, codec) is open now
  const int before = OpenDescriptors();
  const long n = Iterations();
  for (long i = 1; i <= n; ++i) OneRound(i);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(m_files.OpenNow(), 0);  // every file closed again
  // The missing ENG.GRD and the wrong data directory were reported, each
  // time, and nothing else was.
  EXPECT_EQ(m_notifier.m_texts.size(), size_t(n + 1 + 2 * (n / 16 + 1)));
}

}  // namespace
}  // namespace zelkova::test
