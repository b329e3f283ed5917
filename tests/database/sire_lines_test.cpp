// The sire lines of a pedigree: the nearest line sire up each male line,
// within the pedigree and beyond its last generation in the stallion
// file, a loop in the male line ending the walk; and the starting list
// of the stallions heading the most male lines among the horses in
// training.
#include "database/sire_lines.h"

#include <gtest/gtest.h>

#include "db_test_support.h"

namespace zelkova {
namespace {

class SireLinesTest : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // The male line foal - sire - low - mid - top; the dam by damsire (by
    // top), her dam by other. Two stallions name each other as sire: a
    // loop.
    m_builder.AddHorse(0, "top", 1950);
    m_builder.AddHorse(0, "mid", 1970, "top");
    m_builder.AddHorse(0, "low", 1990, "mid");
    m_builder.AddHorse(0, "sire", 2010, "low");
    m_builder.AddHorse(0, "damsire", 1995, "top");
    m_builder.AddHorse(0, "other", 1980);
    m_builder.AddHorse(1, "granddam", 1992, "other");
    m_builder.AddHorse(1, "dam", 2012, "damsire", "granddam");
    m_builder.AddHorse(2, "foal", 2020, "sire", "dam");
    m_builder.AddHorse(0, "loop a", 2000, "loop b");
    m_builder.AddHorse(0, "loop b", 2001, "loop a");
    m_builder.AddHorse(2, "looped", 2021, "loop a", "dam");
    WriteDatabase();
  }
  std::vector<int> Lines(const char* subject, int generations, std::vector<const char*> sires) {
    std::vector<uint32_t> positions;
    for (const char* s : sires) positions.push_back(Pos(kStallion, s));
    Pedigree pedigree;
    EXPECT_TRUE(Doc().BuildPedigree({kInTraining, Pos(kInTraining, subject)}, generations, &pedigree));
    std::vector<int> lines;
    EXPECT_TRUE(Doc().ReadSireLines(pedigree, positions, &lines));
    EXPECT_EQ(lines.size(), pedigree.Size());
    return lines;
  }
};

// Index: 0 foal, 1 sire, 2 dam, 3 low, 4 (unknown), 5 damsire, 6 granddam.
TEST_F(SireLinesTest, NearestLineSireUpEachMaleLine) {
  const struct {
    std::vector<const char*> sires;
    std::vector<int> lines;
  } cases[] = {
      // low, beyond the two generations, reaches mid before top.
      {{"top", "mid"}, {1, 1, 0, 1, kNoLine, 0, kNoLine}},
      // A sire heads its own line; a dam's line is her sire's.
      {{"sire", "damsire"}, {0, 0, 1, kNoLine, kNoLine, 1, kNoLine}},
      {{"other"}, {kNoLine, kNoLine, kNoLine, kNoLine, kNoLine, kNoLine, 0}},
      {{}, {kNoLine, kNoLine, kNoLine, kNoLine, kNoLine, kNoLine, kNoLine}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines("foal", 2, c.sires), c.lines);
}

TEST_F(SireLinesTest, TheSameLinesAtEveryDepth) {
  for (int generations : {2, 3, 9}) {
    const std::vector<int> lines = Lines("foal", generations, {"top", "mid"});
    EXPECT_EQ(lines[1], 1) << generations;
    EXPECT_EQ(lines[2], 0) << generations;
  }
}

// A male line that comes round again ends the walk: no line, and the
// stallion file is not read more than once around.
TEST_F(SireLinesTest, LoopInTheMaleLineEndsTheWalk) {
  const std::vector<int> lines = Lines("looped", 2, {"top"});
  EXPECT_EQ(lines[1], kNoLine);
  EXPECT_EQ(lines[3], kNoLine);
  EXPECT_EQ(lines[2], 0);  // the dam's line, by damsire, by top
}

TEST_F(SireLinesTest, StartingListCountsTheRunnersOfEachHead) {
  // Two runners reach top four sires up (sire - low - mid - top): foal and,
  // through a sibling, foal 2; looped reaches no ancestor that deep.
  m_builder.AddHorse(2, "foal two", 2021, "sire", "dam");
  m_builder.AddHorse(0, "son", 2005, "low");
  m_builder.AddHorse(0, "grandson", 2012, "son");
  m_builder.AddHorse(2, "runner", 2022, "grandson");  // grandson - son - low - mid
  WriteDatabase();
  std::vector<LineSireCount> list;
  ASSERT_TRUE(Doc().SuggestLineSires(10, &list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].pos, Pos(kStallion, "top"));
  EXPECT_EQ(list[0].runners, 2u);
  EXPECT_EQ(list[0].name, "Top");
  EXPECT_EQ(list[1].pos, Pos(kStallion, "mid"));
  EXPECT_EQ(list[1].runners, 1u);
  ASSERT_TRUE(Doc().SuggestLineSires(1, &list));
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(SireLinesTest, WrongDirectoryIsReported) {
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strRoot + "/missing");
  std::vector<LineSireCount> list;
  std::vector<int> lines;
  EXPECT_FALSE(Doc().SuggestLineSires(10, &list));
  EXPECT_FALSE(Doc().ReadSireLines(Pedigree(), {0}, &lines));
  EXPECT_EQ(m_notifier.m_texts.size(), 2u);
}

}  // namespace
}  // namespace zelkova
