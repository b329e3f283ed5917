/*
 * Checks how repeated ancestors become a list of crosses and how that list becomes text. The index
 * tests cover the arithmetic by itself: generation, side, blood share and pattern. The list tests
 * then fill a pedigree by hand, repeat or rename ancestors, mark duplicates and compare what
 * CrossesOf returns. The marks must be made after the last change of a name, since Fill and Repeat
 * mark only what they wrote themselves. The table tests build their entries directly, so they need
 * no pedigree.
 */
#include "analysis/cross_analysis.h"

#include <gtest/gtest.h>

#include "analysis/cross_table.h"
#include "analysis_fixture.h"

namespace zelkova {
namespace {

// Held as Shift_JIS bytes, written as escapes so that the encoding of the source does not change
// them.
constexpr char kUnregistered[] = "\x96\xA2\x93\x6F\x98\x5E";  // 未登録

TEST(CrossIndexTest, GenerationOfIndexFollowsTheThresholds) {
  // The first and last index of each generation g, 2^g - 1 and 2^(g+1) - 2: generation 3 runs from
  // 7 to 14.
  const int cases[][2] = {{1, 1},  {2, 1},   {3, 2},   {6, 2},   {7, 3},   {14, 3},
                          {15, 4}, {30, 4},  {31, 5},  {62, 5},  {63, 6},  {126, 6},
                          {127, 7}, {254, 7}};
  for (const auto& c : cases) EXPECT_EQ(GenerationOfIndex(c[0]), c[1]) << "index " << c[0];
}

TEST(CrossIndexTest, DamSideIsTheSecondHalfOfEachGeneration) {
  // The dam's side written out: 2, 5-6, 11-14, 23-30, 47-62, 95-126, 191-254.
  const int damRanges[][2] = {{2, 2},   {5, 6},    {11, 14},  {23, 30},
                              {47, 62}, {95, 126}, {191, 254}};
  // Index 0 is left out, as the horse itself is on neither side.
  for (int index = 1; index <= 254; ++index) {
    bool dam = false;
    for (const auto& r : damRanges) dam = dam || (index >= r[0] && index <= r[1]);
    EXPECT_EQ(IsSireSide(index), !dam) << "index " << index;
  }
}

TEST(CrossIndexTest, BloodTableIsHalvedAndTruncated) {
  // Hundredths of a percent, halved in integers: 625 gives 312, not 312.5, then 156 and 78.
  // Generations outside 1 to 7 give 0.
  const uint16_t expected[] = {5000, 2500, 1250, 625, 312, 156, 78};
  for (int g = 1; g <= 7; ++g) EXPECT_EQ(BloodOfGeneration(g), expected[g - 1]) << g;
  EXPECT_EQ(BloodOfGeneration(0), 0);
  EXPECT_EQ(BloodOfGeneration(8), 0);
}

TEST(CrossIndexTest, PatternJoinsSidesWithTheirOwnJoiners) {
  // Each digit is a generation, the sire's side first. "*" joins within the sire's side, byte A5
  // within the dam's, and "X" stands only between two sides that both have digits.
  EXPECT_EQ(MakeCrossPattern("3", "4"), "3X4");
  EXPECT_EQ(MakeCrossPattern("45", "4"), "4*5X4");
  // The literal is split because a hex escape takes every hex digit after it, so the 5 would
  // become part of the escape.
  EXPECT_EQ(MakeCrossPattern("", "35"), "3\xA5" "5");
  EXPECT_EQ(MakeCrossPattern("44", ""), "4*4");
  EXPECT_EQ(MakeCrossPattern("", ""), "");
}

TEST(CrossIndexTest, PercentTextShowsHundredthsExactly) {
  EXPECT_EQ(PercentText(1875), " 18.75");
  EXPECT_EQ(PercentText(625), "  6.25");
  EXPECT_EQ(PercentText(1562), " 15.62");
  EXPECT_EQ(PercentText(624), "  6.24");
  EXPECT_EQ(PercentText(5000), " 50.00");
  EXPECT_EQ(PercentText(0), "  0.00");
}

using CrossListTest = AnalysisTest;

struct CrossCase {
  // The first index lends its name and year to the others.
  std::vector<int> indexes;
  const char* pattern;
  uint16_t blood;
  int16_t male;
};

TEST_F(CrossListTest, OneGroupGivesItsPatternAndBlood) {
  // Blood is the sum of the truncated shares. For 15, 23 and 31 it is 625 + 625 + 312 = 1562; 15
  // and 31 lie on the sire's side and 23 on the dam's, hence "4*5X4". Two in generation 5 give
  // 624, not 625. Odd indexes are males, even ones females.
  const CrossCase cases[] = {
      {{15, 23, 31}, "4*5X4", 1562, 1},
      {{12, 26}, "3\xA5" "4", 1875, 0},
      {{7, 9}, "3*3", 2500, 1},
      {{31, 33}, "5*5", 624, 1},
      {{3, 5}, "2X2", 5000, 1},
  };
  for (const CrossCase& c : cases) {
    // Filling anew removes the repeats of the case before; otherwise the list would hold more than
    // one group.
    Fill(5);
    Repeat(c.indexes);
    m_crosses = CrossesOf(m_pedigree, m_pedigree.m_nGenerations);
    ASSERT_EQ(m_crosses.size(), 1u) << c.pattern;
    const CCrossEntry& e = *m_crosses[0];
    EXPECT_EQ(e.m_strName, "P" + std::to_string(c.indexes[0]));
    EXPECT_EQ(e.m_nYear, At(c.indexes[0]).m_nYear);
    EXPECT_EQ(e.m_strPattern, c.pattern);
    EXPECT_EQ(e.m_nBlood, c.blood);
    EXPECT_EQ(e.m_nMale, c.male);
    ClearCrossList(m_crosses);
    EXPECT_TRUE(m_crosses.empty());
  }
}

TEST_F(CrossListTest, ListIsInTheOrderOfEachGroupsLowestIndex) {
  Fill(5);
  Repeat({15, 17});
  Repeat({12, 14});
  Repeat({7, 29});
  // The groups were made from 15, 12 and 7 in turn, yet the list runs 7, 12, 15.
  m_crosses = CrossesOf(m_pedigree, m_pedigree.m_nGenerations);
  ASSERT_EQ(m_crosses.size(), 3u);
  EXPECT_EQ(m_crosses[0]->m_strName, "P7");
  EXPECT_EQ(m_crosses[1]->m_strName, "P12");
  EXPECT_EQ(m_crosses[2]->m_strName, "P15");
  EXPECT_EQ(m_crosses[1]->m_nMale, 0);
}

TEST_F(CrossListTest, HorseItselfAndUnregisteredNeverCross) {
  Fill(5);
  At(0).m_strName = "P9";  // the horse bears an ancestor's name
  // 3 and 5 share a generation, as do 7, 11 and 13, so their years agree as well as their names.
  for (int i : {3, 5, 7, 9 + 2, 13, 30, 32}) At(i).m_strName = kUnregistered;
  MarkDuplicateAncestors(m_pedigree);
  m_crosses = CrossesOf(m_pedigree, m_pedigree.m_nGenerations);
  EXPECT_TRUE(m_crosses.empty());
}

TEST_F(CrossListTest, SireAndDamOfTheSameNameAreNoCross) {
  Fill(5);
  // 7 and 8 are of one generation and so of one year; only their sex differs.
  At(8).m_strName = At(7).m_strName;
  MarkDuplicateAncestors(m_pedigree);
  m_crosses = CrossesOf(m_pedigree, m_pedigree.m_nGenerations);
  EXPECT_TRUE(m_crosses.empty());
}

TEST_F(CrossListTest, SixthGenerationRepeatIsListedOnlyOverSixGenerations) {
  Fill(6);
  Repeat({31, 63});
  m_crosses = CrossesOf(m_pedigree, m_pedigree.m_nGenerations);
  ASSERT_EQ(m_crosses.size(), 1u);
  EXPECT_EQ(m_crosses[0]->m_strPattern, "5*6");
  EXPECT_EQ(m_crosses[0]->m_nBlood, 312 + 156);
  ClearCrossList(m_crosses);

  // Five generations end at index 62, so 63 drops out and 31 is left without a partner once the
  // marks are made again.
  m_pedigree.m_nGenerations = 5;
  MarkDuplicateAncestors(m_pedigree);
  m_crosses = CrossesOf(m_pedigree, m_pedigree.m_nGenerations);
  EXPECT_TRUE(m_crosses.empty());
}

TEST_F(CrossListTest, SevenGenerationsReachTheLastIndexes) {
  Fill(7);
  // 127 is on the sire's side, 191 and 253 on the dam's. 253 is the last male index, as 254 is a
  // mare.
  Repeat({127, 191, 253});
  m_crosses = CrossesOf(m_pedigree, m_pedigree.m_nGenerations);
  ASSERT_EQ(m_crosses.size(), 1u);
  EXPECT_EQ(m_crosses[0]->m_strPattern, "7X7\xA5" "7");
  EXPECT_EQ(m_crosses[0]->m_nBlood, 3 * 78);
}

TEST_F(CrossListTest, TwoGenerationsUseSevenIndexes) {
  Fill(2);
  Repeat({3, 5});
  m_crosses = CrossesOf(m_pedigree, m_pedigree.m_nGenerations);
  ASSERT_EQ(m_crosses.size(), 1u);
  EXPECT_EQ(m_crosses[0]->m_strPattern, "2X2");
}

TEST_F(CrossListTest, MarksShorterThanTheGenerationCountAreReadSafely) {
  Fill(5);
  Repeat({7, 9});
  m_pedigree.m_nGenerations = 7;  // arrays hold 63 entries, not 255
  m_crosses = CrossesOf(m_pedigree, m_pedigree.m_nGenerations);
  ASSERT_EQ(m_crosses.size(), 1u);
  EXPECT_EQ(m_crosses[0]->m_strPattern, "3*3");
}

// Records the order in which the list destroys its entries.
class CCountedEntry : public CCrossEntry {
 public:
  // The log is not owned and must outlive the entry, whose destructor writes to it.
  CCountedEntry(int id, std::vector<int>* log) : m_nId(id), m_pLog(log) {}
  ~CCountedEntry() override { m_pLog->push_back(m_nId); }
  int m_nId;
  std::vector<int>* m_pLog;
};

TEST_F(CrossListTest, ClearDestroysFromTheLastToTheFirst) {
  std::vector<int> log;
  for (int id = 1; id <= 3; ++id) m_crosses.push_back(std::make_unique<CCountedEntry>(id, &log));
  ClearCrossList(m_crosses);
  EXPECT_TRUE(m_crosses.empty());
  EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
}

std::unique_ptr<CCrossEntry> Entry(const std::string& name, int year, uint16_t blood,
                                   const std::string& pattern, int male) {
  auto e = std::make_unique<CCrossEntry>();
  e->m_strName = name;
  e->m_nYear = int16_t(year);
  e->m_nBlood = blood;
  e->m_strPattern = pattern;
  e->m_nMale = int16_t(male);
  return e;
}

TEST(CrossTableTest, MalesFirstThenDashLineAndFemales) {
  std::vector<std::unique_ptr<CCrossEntry>> list;
  list.push_back(Entry("P7", 1975, 2500, "3*3", 1));
  list.push_back(Entry("Mare", 1980, 1875, "3\xA5" "4", 0));
  list.push_back(Entry("P15", 0, 625, "4X5", 1));
  // A year of 0 prints as blanks, and the dash line comes before the first female wherever she
  // stood in the list.
  const std::vector<std::string> expected = {
      "P7                       \t1975: 25.00%:3*3",
      "P15                      \t     :  6.25%:4X5",
      std::string(36, '-'),
      "Mare(f)                  \t1980: 18.75%:3\xA5" "4",
  };
  EXPECT_EQ(CrossTableLines(list), expected);
}

TEST(CrossTableTest, OnlyFemalesStartWithTheDashLineAndLongNamesLoseTheMarker) {
  std::vector<std::unique_ptr<CCrossEntry>> list;
  list.push_back(Entry(std::string(23, 'M'), 1980, 1250, "3", 0));
  list.push_back(Entry(std::string(25, 'N'), 1980, 1250, "3", 0));
  const std::vector<std::string> lines = CrossTableLines(list);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(36, '-'));
  // The name with its marker is cut at 25 bytes: 23 letters leave room for "(f", 25 for none of
  // it.
  EXPECT_EQ(lines[1].substr(0, 26), std::string(23, 'M') + "(f\t");
  EXPECT_EQ(lines[2].substr(0, 26), std::string(25, 'N') + "\t");
}

TEST(CrossTableTest, EmptyNamesAreCutNotPadded) {
  // "Cut to 25 bytes" never lengthens a field: no NUL byte fills it up.
  std::vector<std::unique_ptr<CCrossEntry>> list;
  list.push_back(Entry("", 1975, 2500, "3*3", 1));
  list.push_back(Entry("", 0, 1250, "3", 0));
  // Both name fields are 24 bytes, one under the limit: blanks alone, or "(f)" and 21 blanks.
  const std::vector<std::string> expected = {
      std::string(24, ' ') + "\t1975: 25.00%:3*3",
      std::string(36, '-'),
      "(f)" + std::string(21, ' ') + "\t     : 12.50%:3",
  };
  EXPECT_EQ(CrossTableLines(list), expected);
}

TEST(CrossTableTest, NoCrossesNoLines) {
  EXPECT_TRUE(CrossTableLines({}).empty());
}

std::string NameOnly(const CCrossEntry& entry) { return entry.m_strName; }

TEST(CrossTableTest, BothListingsShareTheOrderOfMalesRuleFemales) {
  // Entries neither male (1) nor female (0) are listed in neither part.
  const struct {
    std::vector<int> males;
    std::vector<std::string> lines;
  } cases[] = {
      {{1, 0, 1, 0}, {"e0", "e2", "==", "e1", "e3"}},
      {{1, 1}, {"e0", "e1"}},
      {{0, 0}, {"==", "e0", "e1"}},
      {{2, 1, 0}, {"e1", "==", "e2"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<CCrossEntry>> list;
    for (size_t k = 0; k < c.males.size(); ++k)
      list.push_back(Entry("e" + std::to_string(k), 0, 0, "", c.males[k]));
    // The rule is written only if a female follows: {1, 1} has none, {0, 0} begins with it, and in
    // {2, 1, 0} e0 is dropped.
    EXPECT_EQ(MalesRuleFemales(list, "==", NameOnly), c.lines) << c.males.size();
  }
}

}  // namespace
}  // namespace zelkova
