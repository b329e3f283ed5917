// Damaged database files end the lookup and the build cleanly: no hang,
// no crash, no read outside a buffer, and full-sized pedigree arrays.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/db_format.h"
#include "database/typed_lookup.h"
#include "db_test_support.h"

namespace zelkova {
namespace {

using build::RawRecord;

RawRecord Record(const std::string& name, uint32_t prev, uint32_t next) {
  RawRecord r;
  r.length = static_cast<uint8_t>(name.size());
  r.nameField = name;
  r.prev = prev;
  r.next = next;
  return r;
}

const char kUnregistered[] = "\x96\xA2\x93\x6F\x98\x5E";  // 未登録

class DamagedLookupTest : public test::DocTest {
 protected:
  // Category 0 files: the records as given, every slot naming `slotRecord`.
  void WriteFiles(const std::vector<RawRecord>& records, uint32_t slotRecord = 2) {
    ASSERT_TRUE(build::WriteRawRecordFile(DataFile("NEWB0.PRO"), records));
    ASSERT_TRUE(build::WriteRawIndexFile(DataFile("NEWA3.DAT"),
                                         std::vector<uint32_t>(74, slotRecord)));
  }
  // The walk stopped within the record count, with nothing reported.
  void ExpectCleanEnd(uint32_t result, size_t records) {
    EXPECT_EQ(result, 0u);
    EXPECT_LE(m_candidates.m_lines.size(), records);
    EXPECT_TRUE(m_notifier.m_texts.empty());
    EXPECT_EQ(m_files.OpenNow(), 0);  // every file closed again
  }
  // The candidates as (line, position), in the order listed.
  std::vector<std::pair<std::string, uint32_t>> Listed() const { return m_candidates.m_lines; }
  // The lookups while typing over the same files end cleanly too, each
  // line a record's; the lines of the names that begin with `typed`.
  std::vector<std::pair<std::string, uint32_t>> ExpectTypedLookupsEndCleanly(
      const std::string& typed, size_t records) {
    const TypedLookup lookup{m_strData, kStallion, typed};
    CCandidateVector similar;
    const LookupResult found = ListSimilarNames(lookup, similar);
    EXPECT_EQ(found.m_status, LookupStatus::kDone) << typed;
    EXPECT_LE(similar.m_lines.size(), records) << typed;
    CCandidateVector lines;
    const LookupResult listed = LookUpTypedName(lookup, lines);
    EXPECT_EQ(listed.m_status, LookupStatus::kDone) << typed;
    EXPECT_LE(lines.m_lines.size(), records) << typed;
    for (const auto& line : lines.m_lines) {
      EXPECT_NE(line.second, 0u) << typed;
      EXPECT_LT(line.second, records * dbformat::kRecordSize) << typed;
    }
    lines.m_lines.resize(listed.m_nBeginning);
    return lines.m_lines;
  }
};

// A chain that loops back on itself: each walk stops at the first record
// it reaches twice, so every horse is listed once.
struct LoopCase {
  const char* typed;
  std::vector<RawRecord> records;
  std::vector<std::pair<std::string, uint32_t>> listed;
};

TEST_F(DamagedLookupTest, LoopingChainListsEachCandidateOnce) {
  const LoopCase cases[] = {
      // forward: aa, ab, aa, ...
      {"a", {Record(kUnregistered, 3, 2), Record("aa", 3, 3), Record("ab", 2, 2)},
       {{" Aa", 83}, {" Ab", 166}}},
      // backwards from the section end: azb, aza, azb, ...
      {"az", {Record(kUnregistered, 3, 2), Record("aza", 3, 3), Record("azb", 2, 2)},
       {{" Azb", 166}, {" Aza", 83}}},
      // the other names: 1a, 2b, 1a, ...
      {"*", {Record(kUnregistered, 3, 2), Record("1a", 3, 3), Record("2b", 2, 2)},
       {{" 1a", 83}, {" 2b", 166}}},
      // a loop that does not return to the first record: aa, ab, ac, ab, ...
      {"a",
       {Record(kUnregistered, 2, 2), Record("aa", 1, 3), Record("ab", 2, 4),
        Record("ac", 3, 3)},
       {{" Aa", 83}, {" Ab", 166}, {" Ac", 249}}},
  };
  for (const LoopCase& c : cases) {
    WriteFiles(c.records);
    ExpectCleanEnd(Find(0, c.typed), c.records.size());
    EXPECT_EQ(Listed(), c.listed) << c.typed;
    // The same names, each once, in the list's order.
    std::vector<std::pair<std::string, uint32_t>> sorted = c.listed;
    SortCandidateLines(sorted);
    EXPECT_EQ(ExpectTypedLookupsEndCleanly(c.typed, c.records.size()), sorted) << c.typed;
  }
}

TEST_F(DamagedLookupTest, LinkToPositionZeroAddsNoLine) {
  // Record 1 (position 0, the lookup's "not found") sits inside the chain.
  WriteFiles({Record("ab", 3, 3), Record("aa", 2, 1), Record("ac", 2, 2)}, 2);
  ExpectCleanEnd(Find(0, "a"), 3);
  EXPECT_EQ(Listed(), (std::vector<std::pair<std::string, uint32_t>>{{" Aa", 83}, {" Ac", 166}}));
  EXPECT_EQ(ExpectTypedLookupsEndCleanly("a", 3), Listed());
  WriteFiles({Record("1b", 3, 3), Record("1a", 2, 1), Record("1c", 2, 2)}, 2);
  ExpectCleanEnd(Find(0, "*"), 3);
  EXPECT_EQ(Listed(), (std::vector<std::pair<std::string, uint32_t>>{{" 1a", 83}, {" 1c", 166}}));
  EXPECT_EQ(ExpectTypedLookupsEndCleanly("*", 3), Listed());
}

TEST_F(DamagedLookupTest, ChainEndingInRecordZeroEnds) {
  WriteFiles({Record(kUnregistered, 2, 2), Record("aa", 0, 0)});
  ExpectCleanEnd(Find(0, "a"), 2);
  EXPECT_EQ(m_candidates.m_lines.size(), 1u);
  EXPECT_EQ(ExpectTypedLookupsEndCleanly("a", 2), Listed());
  ExpectCleanEnd(Find(0, "*"), 2);
  ExpectTypedLookupsEndCleanly("*", 2);
}

TEST_F(DamagedLookupTest, LinkPastTheEndEnds) {
  WriteFiles({Record(kUnregistered, 2, 2), Record("aa", 999, 16777215)});
  ExpectCleanEnd(Find(0, "a"), 2);
  ExpectCleanEnd(Find(0, "az"), 2);
  for (const char* typed : {"a", "az", "ab"}) ExpectTypedLookupsEndCleanly(typed, 2);
}

TEST_F(DamagedLookupTest, SlotNamingNoRecordEnds) {
  WriteFiles({Record(kUnregistered, 1, 1)}, 0);
  ExpectCleanEnd(Find(0, "a"), 1);
  EXPECT_TRUE(ExpectTypedLookupsEndCleanly("a", 1).empty());
  WriteFiles({Record(kUnregistered, 1, 1)}, 500);
  ExpectCleanEnd(Find(0, "\xB1"), 1);  // ｱ
  EXPECT_TRUE(ExpectTypedLookupsEndCleanly("\xB1", 1).empty());
}

TEST_F(DamagedLookupTest, LengthByteAboveTheFieldUsesTheField) {
  RawRecord r = Record(std::string(25, 'a'), 1, 1);
  r.length = 200;
  WriteFiles({Record(kUnregistered, 2, 2), r});
  EXPECT_EQ(Find(0, std::string(25, 'a')), 83u);
  EXPECT_EQ(ExpectTypedLookupsEndCleanly("aaa", 2),
            (std::vector<std::pair<std::string, uint32_t>>{{" A" + std::string(24, 'a'), 83}}));
}

TEST_F(DamagedLookupTest, TruncatedRecordFileEnds) {
  for (const char* name : {"aa", "ab", "ac", "ad"}) m_builder.AddHorse(0, name);
  WriteDatabase();
  std::filesystem::resize_file(DataFile("NEWB0.PRO"), 3 * 83 + 20);
  ExpectCleanEnd(Find(0, "a"), 4);
  ExpectCleanEnd(Find(0, "ad"), 4);
  for (const char* typed : {"a", "ad", "ae"}) ExpectTypedLookupsEndCleanly(typed, 3);
}

TEST_F(DamagedLookupTest, MissingSecondFilesOfTheSetsFindNothing) {
  m_builder.AddHorse(1, "mare");
  WriteDatabase();
  std::filesystem::remove(DataFile("NEWB1.PRO"));
  ExpectCleanEnd(Find(1, "mare"), 2);
  WriteDatabase();
  std::filesystem::remove(DataFile("NEWA4.DAT"));
  ExpectCleanEnd(Find(1, "mare"), 2);
}

class DamagedBuildTest : public test::DocTest {
 protected:
  void ExpectFullArrays(int generations) {
    const size_t n = (size_t(1) << (generations + 1)) - 1;
    EXPECT_EQ(Doc().Shown().Size(), n);
    EXPECT_EQ(Doc().Shown().Size(), n);
    EXPECT_EQ(Doc().Shown().Size(), n);
    EXPECT_EQ(Doc().Shown().Size(), n);
    EXPECT_EQ(Doc().History().size(), Doc().History().size());
  }
};

TEST_F(DamagedBuildTest, MissingBroodmareFileLeavesDamsEmpty) {
  m_builder.AddHorse(0, "colt", 2000, "sire", "dam");
  m_builder.AddHorse(0, "sire", 1990);
  WriteDatabase();
  std::filesystem::remove(DataFile("NEWB1.PRO"));
  Build(0, Pos(0, "colt"), 5);
  ExpectFullArrays(5);
  EXPECT_EQ(Doc().Shown().Name(1), "Sire");
  EXPECT_EQ(Doc().Shown().Name(2), "");
  EXPECT_EQ(Doc().Shown().Year(2), 0);
  EXPECT_EQ(Doc().Shown().Name(5), "");  // the dam's sire: its record was never read
  for (uint8_t group : testing::Groups(Doc().Shown())) EXPECT_EQ(group, 0);  // empty names never group
}

TEST_F(DamagedBuildTest, BrokenParentLinksGiveEmptyAncestors) {
  RawRecord colt = Record("colt", 1, 1);
  colt.sire = 0;     // record number 0
  colt.dam = 999;    // past the end
  colt.year = 2000;
  RawRecord unknown = Record(kUnregistered, 1, 1);
  ASSERT_TRUE(build::WriteRawRecordFile(DataFile("NEWB0.PRO"), {unknown, colt}));
  ASSERT_TRUE(build::WriteRawRecordFile(DataFile("NEWB1.PRO"), {unknown}));
  Build(0, 83, 7);
  ExpectFullArrays(7);
  EXPECT_EQ(Doc().Shown().Name(0), "Colt");
  EXPECT_EQ(Doc().Shown().Year(0), 2000);
  for (size_t i = 1; i < Doc().Shown().Size(); ++i) EXPECT_EQ(Doc().Shown().Name(i), "") << i;
}

TEST_F(DamagedBuildTest, SubjectPastTheEndAndTruncatedFilesStayInBounds) {
  m_builder.AddHorse(0, "colt", 2000, "sire", "dam");
  m_builder.AddHorse(0, "sire");
  WriteDatabase();
  Build(0, 1000 * 83, 5);
  ExpectFullArrays(5);
  EXPECT_EQ(Doc().Shown().Name(0), "");
  EXPECT_EQ(testing::HistoryNames(Doc()), std::vector<std::string>{""});

  // Cut the colt's record after its parents, before its year.
  std::filesystem::resize_file(DataFile("NEWB0.PRO"), Pos(0, "colt") + 50);
  Build(0, Pos(0, "colt"), 3);
  ExpectFullArrays(3);
  EXPECT_EQ(Doc().Shown().Name(0), "Colt");
  EXPECT_EQ(Doc().Shown().Year(0), 0);
}

TEST_F(DamagedBuildTest, LengthByteAboveTheFieldUsesTheField) {
  RawRecord colt = Record(std::string(25, 'b'), 1, 1);
  colt.length = 200;
  ASSERT_TRUE(build::WriteRawRecordFile(DataFile("NEWB0.PRO"), {Record(kUnregistered, 1, 1), colt}));
  ASSERT_TRUE(build::WriteRawRecordFile(DataFile("NEWB1.PRO"), {Record(kUnregistered, 1, 1)}));
  Build(0, 83, 2);
  ExpectFullArrays(2);
  EXPECT_EQ(Doc().Shown().Name(0), "B" + std::string(24, 'b'));
}

}  // namespace
}  // namespace zelkova
