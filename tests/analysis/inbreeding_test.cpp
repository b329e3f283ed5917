// The inbreeding coefficient: exact path sums on small databases whose
// repeated ancestors stand at chosen indexes, and the percent texts.
#include "analysis/inbreeding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "analysis_fixture.h"
#include "dbbuild/db_builder.h"
#include "support/named_pedigree.h"

namespace zelkova {
namespace {

TEST(CoefficientTextTest, PercentIsRoundedHalfUpToTwoDecimals) {
  const struct {
    uint64_t coefficient;  // in 2^-13ths
    const char* text;
  } cases[] = {
      {0, "0.00"},     {1, "0.01"},      {64, "0.78"},       {128, "1.56"},
      {256, "3.13"},   {320, "3.91"},    {1024, "12.50"},    {2048, "25.00"},
      {8192, "100.00"}, {3, "0.04"},     {4, "0.05"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CoefficientPercentText(c.coefficient), c.text) << c.coefficient;
}

TEST(CoefficientTextTest, LineNamesTheGenerations) {
  // 近交係数 3.91%（5代）
  EXPECT_EQ(CoefficientLine(320, 5),
            "\x8B\xDF\x8C\xF0\x8C\x57\x90\x94 3.91%\x81\x69" "5\x91\xE3\x81\x6A");
  EXPECT_EQ(CoefficientLine(0, 6),
            "\x8B\xDF\x8C\xF0\x8C\x57\x90\x94 0.00%\x81\x69" "6\x91\xE3\x81\x6A");
}

// The subject of a database of seven generations with ancestors named at
// chosen indexes.
class CoefficientTest : public AnalysisTest {
 protected:
  void MakeDatabase(const std::map<int, std::string>& named) {
    build::CDatabaseBuilder db;
    testing::AddNamedPedigree(db, testing::NamedPedigreeNames(named));
    const std::string dir = m_strRoot + "/data";
    std::filesystem::create_directory(dir);
    std::string error;
    ASSERT_TRUE(db.Write(dir, &error)) << error;
    testing::SetDirectory(*m_pDoc, &DocDirectories::m_strDataDir, dir);
    m_nPos = db.PositionOf(2, "foal");
  }

  uint64_t CoefficientOver(int generations) {
    EXPECT_TRUE(m_pDoc->OpenSubject({kInTraining, m_nPos}, generations));
    return CoefficientOf(m_pDoc->Shown(), generations);
  }

  uint32_t m_nPos = 0;
};

TEST_F(CoefficientTest, TableOfCrosses) {
  const struct {
    const char* what;
    std::map<int, std::string> named;
    uint64_t coefficient;  // in 2^-13ths
    const char* percent;
  } cases[] = {
      // Both parents by "x": x's own sire and dam occur 3x3 too, but their
      // paths run through x and do not count.
      {"2x2", {{3, "x"}, {5, "x"}}, 1024, "12.50"},
      {"3x3", {{7, "x"}, {11, "x"}}, 256, "3.13"},
      {"4x4", {{15, "x"}, {23, "x"}}, 64, "0.78"},
      {"3x4", {{7, "x"}, {23, "x"}}, 128, "1.56"},
      {"3x4.4", {{7, "x"}, {23, "x"}, {25, "x"}}, 256, "3.13"},
      {"3x3 and 4x4", {{7, "x"}, {11, "x"}, {17, "y"}, {25, "y"}}, 320, "3.91"},
      {"one side only", {{7, "x"}, {9, "x"}}, 0, "0.00"},
      {"a dam 3x3", {{8, "m"}, {12, "m"}}, 256, "3.13"},
      {"none", {}, 0, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(m_strRoot + "/data");
    MakeDatabase(c.named);
    const uint64_t coefficient = CoefficientOver(5);
    EXPECT_EQ(coefficient, c.coefficient);
    EXPECT_EQ(CoefficientPercentText(coefficient), c.percent);
  }
}

TEST_F(CoefficientTest, CountsOnlyTheGenerationsBuilt) {
  // x at 63 and 95: generation 6 on both sides, 2^-11.
  MakeDatabase({{63, "x"}, {95, "x"}});
  EXPECT_EQ(CoefficientOver(5), 0u);
  EXPECT_EQ(CoefficientOver(6), 4u);
  EXPECT_EQ(CoefficientPercentText(CoefficientOver(6)), "0.05");
  // Over seven generations x's parents repeat through x: still 2^-11.
  EXPECT_EQ(CoefficientOver(7), 4u);
}

TEST_F(CoefficientTest, TwoByTwoOverSevenGenerationsIsStillAnEighth) {
  MakeDatabase({{3, "x"}, {5, "x"}});
  for (int generations = 2; generations <= 7; ++generations)
    EXPECT_EQ(CoefficientOver(generations), 1024u) << generations;
}

TEST(CoefficientMarksTest, ReadsNoMoreThanTheMarksItIsGiven) {
  EXPECT_EQ(InbreedingCoefficient({}), 0u);
  EXPECT_EQ(InbreedingCoefficient({0}), 0u);
  // Marks of a two-generation build: 1 at 3 and 5.
  EXPECT_EQ(InbreedingCoefficient({0, 0, 0, 1, 0, 1, 0}), 1024u);
  // Longer arrays than seven generations are read to 255 indexes only.
  std::vector<uint8_t> marks(600, 0);
  marks[300] = marks[400] = 9;
  EXPECT_EQ(InbreedingCoefficient(marks), 0u);
}

}  // namespace
}  // namespace zelkova
