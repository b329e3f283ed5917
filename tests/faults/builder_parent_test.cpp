// The builder links a horse to a parent that it has to add itself: adding
// that record moves the category's records, which must not lose the link.
// Parents that loop back to their own foal in the sources are warned of
// with their rows, and refused under --strict.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/db_test_support.h"
#include "dbbuild/sources.h"
#include "tools/db_reader.h"

namespace zelkova::test {
namespace {

class BuilderParentTest : public DocTest {};

TEST_F(BuilderParentTest, StallionWhoseSireIsAddedByTheBuilderKeepsTheLink) {
  // One stallion: the record vector holds exactly 未登録 and the stallion,
  // so adding the sire's record reallocates it.
  m_builder.AddHorse(0, "deep river", 1990, "old king", "");
  WriteDatabase();
  zelkova::testing::CBuiltFiles stallions(m_strData, 0);
  const uint32_t horse = m_builder.RecordNumberOf(0, "deep river");
  const uint32_t sire = m_builder.RecordNumberOf(0, "old king");
  ASSERT_NE(horse, 0u);
  ASSERT_NE(sire, 0u);
  EXPECT_EQ(stallions.Sire(horse), sire);
}

TEST_F(BuilderParentTest, BroodmareWhoseDamIsAddedByTheBuilderKeepsTheLink) {
  m_builder.AddHorse(1, "blue lady", 1992, "", "grey lady");
  m_builder.AddHorse(1, "red lady", 1993, "", "white lady");
  m_builder.AddHorse(1, "pink lady", 1994, "", "black lady");
  WriteDatabase();
  zelkova::testing::CBuiltFiles mares(m_strData, 1);
  EXPECT_EQ(mares.Dam(m_builder.RecordNumberOf(1, "blue lady")),
            m_builder.RecordNumberOf(1, "grey lady"));
  EXPECT_EQ(mares.Dam(m_builder.RecordNumberOf(1, "red lady")),
            m_builder.RecordNumberOf(1, "white lady"));
  EXPECT_EQ(mares.Dam(m_builder.RecordNumberOf(1, "pink lady")),
            m_builder.RecordNumberOf(1, "black lady"));
}

struct LoopCase {
  const char* label;
  std::string horses;                 // horses.csv after its header line
  std::vector<std::string> warnings;  // the loops, in order
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.label; }

std::string FiftyMareCycle() {
  std::string rows;
  for (int i = 0; i < 50; ++i)
    rows += "broodmare,mare " + std::to_string(i) + "," + std::to_string(1950 + i) + ",,mare " +
            std::to_string((i + 1) % 50) + "\n";
  return rows + "runner,foal,2001,,mare 20\n";
}

class ParentLoopTest : public ::testing::TestWithParam<LoopCase> {
 protected:
  void SetUp() override {
    m_dir = MakeTempDir();
    std::ofstream(m_dir + "/horses.csv") << "category,name,year,sire,dam\n" << GetParam().horses;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::string m_dir;
};

TEST_P(ParentLoopTest, EachLoopIsWarnedOfOnceWithItsRowsAndRefusedUnderStrict) {
  const LoopCase& c = GetParam();
  build::CDatabaseSet set;
  build::SourceReport report;
  std::string error;
  ASSERT_TRUE(build::ReadSources(m_dir, build::SourceOptions(), &set, &report, &error)) << error;
  EXPECT_EQ(report.parentLoops, c.warnings.size());
  ASSERT_EQ(report.warnings.size(), c.warnings.size());
  for (size_t i = 0; i < c.warnings.size(); ++i)
    EXPECT_EQ(report.warnings[i], m_dir + "/horses.csv:" + c.warnings[i]) << i;
  // Built as it stands.
  ASSERT_TRUE(build::WriteDatabaseSet(m_dir + "/out", &set, &error)) << error;

  build::SourceOptions strict;
  strict.strict = true;
  build::CDatabaseSet refused;
  build::SourceReport strictReport;
  EXPECT_FALSE(build::ReadSources(m_dir, strict, &refused, &strictReport, &error));
  EXPECT_EQ(error, std::to_string(c.warnings.size()) +
                       (c.warnings.size() == 1 ? " parent loop is" : " parent loops are") +
                       " in the sources (refused by --strict)");
  ASSERT_EQ(strictReport.warnings.size(), c.warnings.size());
  EXPECT_EQ(strictReport.warnings[0].find("warning:"), std::string::npos) << strictReport.warnings[0];
}

INSTANTIATE_TEST_SUITE_P(
    Loops, ParentLoopTest,
    ::testing::Values(
        LoopCase{"OwnSire",
                 "stallion,narcissus,1990,narcissus,\n",
                 {"2: field 4 (sire): warning: \"narcissus\" is its own ancestor: sire "
                  "\"narcissus\" (row 2)"}},
        LoopCase{"EachOthersSire",
                 "stallion,castor,1990,pollux,\nbroodmare,leda,1985,,\n"
                 "stallion,pollux,1991,castor,leda\n",
                 {"2: field 4 (sire): warning: \"castor\" is its own ancestor: sire \"pollux\" "
                  "(row 4), sire \"castor\" (row 2)"}},
        // Through a sire and a dam: the stallion's dam is a daughter of his.
        LoopCase{"SireAndDam",
                 "runner,foal,2010,oedipus,\nstallion,oedipus,1990,,jocasta\n"
                 "broodmare,jocasta,1970,oedipus,\n",
                 {"3: field 5 (dam): warning: \"oedipus\" is its own ancestor: dam \"jocasta\" "
                  "(row 4), sire \"oedipus\" (row 3)"}},
        LoopCase{"FiftyMareDamCycle", FiftyMareCycle(),
                 {"2: field 5 (dam): warning: \"mare 0\" is its own ancestor: dam \"mare 1\" (row 3), "
                  "dam \"mare 2\" (row 4), dam \"mare 3\" (row 5), dam \"mare 4\" (row 6), dam "
                  "\"mare 5\" (row 7), dam \"mare 6\" (row 8), dam \"mare 7\" (row 9), dam \"mare 8\" "
                  "(row 10), dam \"mare 9\" (row 11), dam \"mare 10\" (row 12), \xE2\x80\xA6, dam "
                  "\"mare 0\" (row 2) (50 horses in the loop)"}},
        // Two loops, each warned of at its lowest row; a horse of another
        // category with the same name is another horse.
        LoopCase{"TwoLoopsAndANamesake",
                 "broodmare,echo,1990,,echo\nstallion,echo,1991,echo,\nbroodmare,nemesis,1980,echo,\n",
                 {"2: field 5 (dam): warning: \"echo\" is its own ancestor: dam \"echo\" (row 2)",
                  "3: field 4 (sire): warning: \"echo\" is its own ancestor: sire \"echo\" (row 3)"}}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return info.param.label; });

TEST(ParentLoopFreeTest, ADeepLineWithoutALoopIsNotWarnedOf) {
  const std::string dir = MakeTempDir();
  std::string rows = "category,name,year,sire,dam\n";
  for (int i = 0; i < 20000; ++i)  // each mare the dam of the one before
    rows += "broodmare,line " + std::to_string(i) + ",," + (i ? "sire " + std::to_string(i % 7) : "") +
            ",line " + std::to_string(i + 1) + "\n";
  // Sires out of the mare the line ends in, who is not listed: many ways
  // down, none back up.
  for (int i = 0; i < 7; ++i) rows += "stallion,sire " + std::to_string(i) + ",,,line 20000\n";
  std::ofstream(dir + "/horses.csv") << rows;
  build::CDatabaseSet set;
  build::SourceReport report;
  std::string error;
  ASSERT_TRUE(build::ReadSources(dir, build::SourceOptions(), &set, &report, &error)) << error;
  EXPECT_EQ(report.parentLoops, 0u);
  ASSERT_EQ(report.warnings.size(), 1u);  // "line 20000" is not listed
  EXPECT_NE(report.warnings[0].find("\"line 20000\" names no broodmare"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zelkova::test
