// Database and race-record files replaced or cut short while the program
// runs: between two operations (the next operation reads the new file)
// and during one (no crash, no read outside a buffer: the operation fails
// cleanly or goes on with the file it opened).
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "database/category_files.h"
#include "database/db_format.h"
#include "database/db_test_support.h"
#include "database/name_format.h"
#include "database/pedigree_build.h"
#include "database/record_files.h"
#include "database/typed_lookup.h"
#include "dbbuild/race_files.h"
#include "records/race_record.h"
#include "tools/db_reader.h"

namespace zelkova::test {
namespace {

namespace fs = std::filesystem;
using zelkova::testing::ReadWholeFile;

const char* const kAllFiles[] = {"NEWB0.PRO", "NEWB1.PRO", "NEWB2.PRO",
                                 "NEWA3.DAT", "NEWA4.DAT", "NEWA5.DAT"};

// Sets of horses told apart by their names.
void AddSetA(build::CDatabaseBuilder& b) {
  b.AddHorse(0, "sunday silence", 1986, "halo", "wishing well");
  b.AddHorse(0, "storm cat", 1983, "storm bird", "terlingua");
  b.AddHorse(1, "wind in her hair", 1991, "alzao", "burghclere");
  b.AddHorse(2, "deep river", 2002, "sunday silence", "wind in her hair");
  b.AddHorse(2, "sea star", 2004, "storm cat", "wind in her hair");
}
void AddSetB(build::CDatabaseBuilder& b) {
  b.AddHorse(0, "king kamehameha", 2001, "kingmambo", "manfath");
  b.AddHorse(1, "air groove", 1993, "tony bin", "dyna carle");
  b.AddHorse(2, "rey de oro", 2014, "king kamehameha", "let's go donki");
  b.AddHorse(2, "sea breeze", 2015, "king kamehameha", "air groove");
}

class ReplacedFilesTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    AddSetA(m_builder);
    WriteDatabase();
    m_strOther = m_strRoot + "/other";
    fs::create_directory(m_strOther);
    AddSetB(m_other);
    std::string error;
    ASSERT_TRUE(m_other.Write(m_strOther, &error)) << error;
  }

  // Puts the other database in place as a copy program does: a new file
  // renamed over the old one, so readers holding the old file keep it.
  void ReplaceByRename(const char* name) {
    const std::string tmp = DataFile(name) + ".new";
    fs::copy_file(m_strOther + "/" + name, tmp, fs::copy_options::overwrite_existing);
    ASSERT_EQ(::rename(tmp.c_str(), DataFile(name).c_str()), 0);
  }
  void ReplaceAllByRename() {
    for (const char* name : kAllFiles) ReplaceByRename(name);
  }
  void Truncate(const char* name, off_t length) {
    ASSERT_EQ(::truncate(DataFile(name).c_str(), length), 0);
  }

  // A build of `generations` leaves every array at its full size.
  void ExpectFullArrays(int generations, const Pedigree* pedigree = nullptr) {
    const size_t n = (size_t(1) << (generations + 1)) - 1;
    EXPECT_EQ((pedigree ? *pedigree : Doc().Shown()).Size(), n);
  }

  // Horses in training "s0000" on, `count` of them, written with set A.
  void AddRunners(int count) {
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "s%04d", i);
      m_builder.AddHorse(2, name, 2000);
    }
    WriteDatabase();
  }

  std::string m_strOther;
  build::CDatabaseBuilder m_other;
};

TEST_F(ReplacedFilesTest, LookupAfterAReplacementReadsTheNewFiles) {
  EXPECT_EQ(Find(2, "deep river"), Pos(2, "deep river"));
  ReplaceAllByRename();
  EXPECT_EQ(Find(2, "deep river"), 0u);
  EXPECT_EQ(Find(2, "rey de oro"), m_other.PositionOf(2, "rey de oro"));
  EXPECT_TRUE(m_notifier.m_texts.empty());
}

TEST_F(ReplacedFilesTest, BuildAfterAReplacementReadsTheNewFiles) {
  Build(2, Pos(2, "deep river"), 5);
  EXPECT_EQ(Doc().Shown().Name(1), "Sunday Silence");
  ReplaceAllByRename();
  Build(2, m_other.PositionOf(2, "rey de oro"), 5);
  ExpectFullArrays(5);
  EXPECT_EQ(Doc().Shown().Name(0), "Rey de Oro");
  EXPECT_EQ(Doc().Shown().Name(1), "King Kamehameha");
}

TEST_F(ReplacedFilesTest, FileRewrittenInPlaceBetweenALookupAndABuildOfTheSameRecord) {
  // Nothing read by one operation is kept for the next, even for the very
  // record it read last.
  const uint32_t pos = Pos(2, "deep river");
  ASSERT_EQ(Find(2, "deep river"), pos);  // the walk ends reading that record
  const std::string newer = ReadWholeFile(m_strOther + "/NEWB2.PRO");
  ASSERT_GT(newer.size(), pos + 83);
  {
    std::ofstream out(DataFile("NEWB2.PRO"), std::ios::binary | std::ios::in | std::ios::out);
    out.write(newer.data(), std::streamsize(newer.size()));
  }
  zelkova::testing::CBuiltFiles files(m_strData, 2);
  Build(2, pos, 2);
  EXPECT_EQ(Doc().Shown().Name(0), FormatHorseName(files.Name(pos / 83 + 1)));
  EXPECT_NE(Doc().Shown().Name(0), "Deep River");
}

TEST_F(ReplacedFilesTest, RemovedBetweenTwoOperationsGivesTheMessageAndKeepsThePedigree) {
  Build(2, Pos(2, "deep river"), 5);
  const std::vector<std::string> names = testing::Names(Doc().Shown());
  fs::remove(DataFile("NEWB0.PRO"));
  EXPECT_FALSE(Doc().HoldsRecord({kStallion, 0}));
  EXPECT_EQ(Find(2, "deep river"), 0u);
  EXPECT_EQ(m_notifier.m_texts.size(), 2u);
  EXPECT_EQ(testing::Names(Doc().Shown()), names);
}

// Cut lengths: empty, inside the first record, inside a later record, one
// byte short of the whole file.
struct TruncateCase {
  const char* file;
  int64_t length;  // bytes kept; negative: the whole file less this many
};

class TruncatedBetweenTest : public ReplacedFilesTest,
                             public ::testing::WithParamInterface<TruncateCase> {};

TEST_P(TruncatedBetweenTest, LookupsAndBuildsEndCleanly) {
  const TruncateCase c = GetParam();
  const int64_t size = int64_t(fs::file_size(DataFile(c.file)));
  Truncate(c.file, c.length >= 0 ? std::min(c.length, size) : size + c.length);
  for (int category = 0; category < 3; ++category) {
    for (const char* text : {"*", "s", "sz", "deep river", "w"}) {
      Find(category, text);
      EXPECT_LE(m_candidates.m_lines.size(), 16u) << text;
    }
  }
  for (int generations = 2; generations <= 7; ++generations) {
    Build(2, Pos(2, "deep river"), generations);
    ExpectFullArrays(generations);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, TruncatedBetweenTest,
    ::testing::Values(TruncateCase{"NEWB0.PRO", 0}, TruncateCase{"NEWB0.PRO", 40},
                      TruncateCase{"NEWB0.PRO", 83 * 2 + 31}, TruncateCase{"NEWB0.PRO", -1},
                      TruncateCase{"NEWB1.PRO", 0}, TruncateCase{"NEWB1.PRO", 83 + 36},
                      TruncateCase{"NEWB2.PRO", 0}, TruncateCase{"NEWB2.PRO", 83 * 3 + 5},
                      TruncateCase{"NEWB2.PRO", -1}, TruncateCase{"NEWA3.DAT", 0},
                      TruncateCase{"NEWA5.DAT", 30 * 19 + 2}, TruncateCase{"NEWA5.DAT", -30}));

// A candidate list that changes the files when the walk adds a line: the
// only moment inside a lookup at which a test can act.
class CHookSink : public CCandidateVector {
 public:
  template <class F>
  explicit CHookSink(F hook) : m_hook(hook) {}
  int AddString(const std::string& line) override {
    if (m_lines.empty()) m_hook();
    return CCandidateVector::AddString(line);
  }

 private:
  std::function<void()> m_hook;
};

TEST_F(ReplacedFilesTest, RecordFileCutShortDuringALookupEndsIt) {
  CHookSink sink([this] { Truncate("NEWB2.PRO", 10); });
  EXPECT_EQ(Doc().FindHorse(kInTraining, "s", sink), 0u);
  EXPECT_EQ(sink.m_lines.size(), 1u);  // the walk stopped at the next read
  EXPECT_TRUE(Doc().ReadFailed());
  EXPECT_EQ(m_files.OpenNow(), 0);  // every file closed again
}

// A long walk reads the file through a mapping; cutting the file under it
// ends the walk at the next read past the new end, without a crash.
TEST_F(ReplacedFilesTest, RecordFileCutShortDuringALongWalkEndsIt) {
  AddRunners(600);
  const std::string file = DataFile("NEWB2.PRO");
  struct CCuttingSink : CCandidateVector {
    std::string file;
    int AddString(const std::string& line) override {
      if (m_lines.size() == 300) {
        EXPECT_EQ(::truncate(file.c_str(), 83 * 2), 0);
      }
      return CCandidateVector::AddString(line);
    }
  } cutting;
  cutting.file = file;
  EXPECT_EQ(Doc().FindHorse(kInTraining, "s", cutting), 0u);
  EXPECT_GT(cutting.m_lines.size(), 300u);
  EXPECT_LT(cutting.m_lines.size(), 600u);
  EXPECT_TRUE(Doc().ReadFailed());
  EXPECT_EQ(m_files.OpenNow(), 0);  // every file closed again
}

// The lookups while typing read the record file the same way (a long walk
// maps it, the similar names read it in blocks): cut short meanwhile, the
// reads past the new end fail cleanly.
TEST_F(ReplacedFilesTest, RecordFileCutShortDuringATypedLookupEndsIt) {
  AddRunners(2000);
  CCategoryFiles files;
  ASSERT_TRUE(files.Open(m_strData, kInTraining));
  size_t seen = 0;
  EXPECT_FALSE(files.ForEachName({}, [&](std::string_view, uint32_t) {
    if (++seen == 10) Truncate("NEWB2.PRO", 83 * 2);
    return true;
  }));
  EXPECT_GT(seen, 10u);
  EXPECT_LT(seen, 2000u);
  files.Close();

  WriteDatabase();
  ASSERT_TRUE(files.Open(m_strData, kInTraining));
  uint32_t pos = files.ReadIndexSlot('s' - dbformat::kLatinSlotBase);
  for (int step = 0; step < 1000 && !files.ReadFailed(); ++step) {
    if (step == 500) Truncate("NEWB2.PRO", 83 * 2);
    EXPECT_EQ(files.ReadName(pos).size(), step < 500 ? 5u : 0u) << step;
    pos = files.ReadLink(pos, 1);
  }
  EXPECT_TRUE(files.ReadFailed());
}

TEST_F(ReplacedFilesTest, RecordFileReplacedDuringALookupGoesOnWithTheOpenedFile) {
  CHookSink sink([this] { ReplaceAllByRename(); });
  EXPECT_EQ(Doc().FindHorse(kStallion, "s", sink), 0u);
  // Every stallion beginning with "s" came from the file opened at the start.
  ASSERT_EQ(sink.m_lines.size(), 3u);
  EXPECT_EQ(sink.m_lines[0].second, Pos(0, "storm bird"));
  EXPECT_EQ(sink.m_lines[1].second, Pos(0, "storm cat"));
  EXPECT_EQ(sink.m_lines[2].second, Pos(0, "sunday silence"));
  EXPECT_FALSE(Doc().ReadFailed());
  // The next lookup opens the new files.
  EXPECT_EQ(Find(0, "king kamehameha"), m_other.PositionOf(0, "king kamehameha"));
}

TEST_F(ReplacedFilesTest, RecordFilesCutShortDuringABuildLeaveEmptyAncestors) {
  CRecordFiles files;
  ASSERT_TRUE(files.Open(m_strData, FileReads::kScattered));
  Truncate("NEWB1.PRO", 0);
  Truncate("NEWB0.PRO", 83 + 20);
  const Pedigree built = BuildPedigree(files, {kInTraining, Pos(2, "deep river")}, 5);
  files.Close();
  ExpectFullArrays(5, &built);
  EXPECT_EQ(built.Name(0), "Deep River");
  EXPECT_EQ(built.Name(1), "");  // cut off: read as no horse
  EXPECT_EQ(built.Name(2), "");
  EXPECT_TRUE(built.m_bReadFailed);
}

TEST_F(ReplacedFilesTest, FilesShrinkingAndGrowingUnderRepeatedOperations) {
  // Another process keeps cutting the files and writing them back while
  // lookups and builds run: whatever each read sees, nothing breaks.
  std::string full[3];
  for (int c = 0; c < 3; ++c) full[c] = ReadWholeFile(DataFile(dbformat::kRecordFile[c]));
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    for (unsigned i = 0; !stop; ++i) {
      const int c = int(i % 3);
      const std::string path = DataFile(dbformat::kRecordFile[c]);
      if (::truncate(path.c_str(), off_t((i * 37) % (full[c].size() + 1))) != 0) continue;
      if (i % 2) {
        if (FILE* f = ::fopen(path.c_str(), "r+b")) {
          ::fwrite(full[c].data(), 1, full[c].size(), f);
          ::fclose(f);
        }
      }
    }
  });
  for (int round = 0; round < 150; ++round) {
    Find(round % 3, round % 2 ? "s" : "*");
    const TypedLookup typed{m_strData, static_cast<HorseCategory>(round % 3), round % 2 ? "s" : "*"};
    CCandidateVector lines;
    EXPECT_NE(LookUpTypedName(typed, lines).m_status, LookupStatus::kCancelled);
    EXPECT_LE(lines.m_lines.size(), 16u);
    const int generations = 2 + round % 6;
    if (Doc().OpenSubject({kInTraining, Pos(2, "deep river")}, generations))
      ExpectFullArrays(generations);
  }
  stop = true;
  churn.join();
}

// --- Race-record files ------------------------------------------------------

class ReplacedRaceFileTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    m_strSeiseki = m_strRoot + "/seiseki";
    fs::create_directory(m_strSeiseki);
    testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strSeisekiDir, m_strSeiseki);
  }
  void WriteRaceFile(const std::vector<std::string>& names, uint8_t starts) {
    build::CRaceRecordWriter writer;
    for (const std::string& name : names) {
      build::RaceRecordInput spec;
      spec.name = name;
      spec.careerStarts = starts;
      std::string error;
      ASSERT_TRUE(writer.Add(spec, &error)) << error;
    }
    const std::string tmp = m_strRoot + "/new";
    fs::create_directory(tmp);
    std::string error;
    ASSERT_TRUE(writer.Write(tmp, &error)) << error;
    ASSERT_EQ(::rename((tmp + "/D.DAS").c_str(), Path().c_str()), 0);
  }
  std::string Path() const { return m_strSeiseki + "/D.DAS"; }
  std::string m_strSeiseki;
};

TEST_F(ReplacedRaceFileTest, SecondLookupReadsTheReplacedFile) {
  WriteRaceFile({"dark sky", "deep river"}, 7);
  RaceResultBlock block{};
  ASSERT_TRUE(FindRaceRecord(Doc(), "Deep River", block));
  EXPECT_EQ(block[kBlockOffCareerStarts], 7);
  WriteRaceFile({"deep river"}, 9);
  block.fill(0);
  ASSERT_TRUE(FindRaceRecord(Doc(), "Deep River", block));
  EXPECT_EQ(block[kBlockOffCareerStarts], 9);
}

TEST_F(ReplacedRaceFileTest, RecordFarIntoALongFileIsFoundWhole) {
  std::vector<std::string> names;
  for (int i = 0; i < 700; ++i) names.push_back("dancer " + std::to_string(i));
  names.push_back("deep river");
  WriteRaceFile(names, 11);
  RaceResultBlock block{};
  ASSERT_TRUE(FindRaceRecord(Doc(), "Deep River", block));
  EXPECT_EQ(block[kBlockOffCareerStarts], 11);
  // Cut inside the record's block: found, with the rest of the block zero.
  ASSERT_EQ(::truncate(Path().c_str(), 700 * 128 + 52 + 60), 0);
  block.fill(0);
  ASSERT_TRUE(FindRaceRecord(Doc(), "Deep River", block));
  EXPECT_EQ(block[kBlockOffCareerStarts], 0);
}

TEST_F(ReplacedRaceFileTest, FileCutShortBetweenTwoLookups) {
  // The horse's record is the second: at 128, its name at 129 to 138, its
  // career starts at 128 + 52 + 60.
  struct Cut {
    off_t length;
    bool found;
    uint8_t starts;
  };
  WriteRaceFile({"dark sky", "deep river"}, 7);
  for (const Cut& cut : {Cut{128 + 52 + 61, true, 7}, Cut{128 + 52 + 60, true, 0},
                         Cut{128 + 11, true, 0}, Cut{128 + 10, false, 0}, Cut{128, false, 0},
                         Cut{0, false, 0}}) {
    ASSERT_EQ(::truncate(Path().c_str(), cut.length), 0);
    RaceResultBlock block{};
    EXPECT_EQ(FindRaceRecord(Doc(), "Deep River", block), cut.found) << cut.length;
    EXPECT_EQ(block[kBlockOffCareerStarts], cut.starts) << cut.length;
  }
  EXPECT_TRUE(m_notifier.m_texts.empty());
}

}  // namespace
}  // namespace zelkova::test
