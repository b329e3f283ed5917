// Building pedigrees over databases made by the builder.
#include <gtest/gtest.h>

#include "database/db_format.h"
#include "db_test_support.h"

namespace zelkova {
namespace {

const char kUnregistered[] = "\x96\xA2\x93\x6F\x98\x5E";  // 未登録

class PedigreeBuildTest : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // subject (category 0): sire "aa" dam "bb";
    // aa: sire "x" dam "y"; bb: sire "x" dam "z"; y: sire "p";
    // z: sire "p" dam "y". A broodmare is named "x" like the stallion.
    m_builder.AddHorse(0, "subject", 2001, "aa", "bb");
    m_builder.AddHorse(0, "aa", 1990, "x", "y");
    m_builder.AddHorse(1, "bb", 1991, "x", "z");
    m_builder.AddHorse(0, "x", 1980);
    m_builder.AddHorse(1, "y", 1981, "p", "");
    m_builder.AddHorse(1, "z", 1982, "p", "y");
    m_builder.AddHorse(0, "p", 1970);
    WriteDatabase();
  }
};

TEST_F(PedigreeBuildTest, EntryCountsFollowTheGenerations) {
  const struct {
    int generations;
    size_t entries;
  } cases[] = {{2, 7}, {3, 15}, {5, 63}, {7, 255}};
  for (const auto& c : cases) {
    Build(0, Pos(0, "subject"), c.generations);
    EXPECT_EQ(Doc().Shown().Size(), c.entries) << c.generations;
    EXPECT_EQ(Doc().Shown().Size(), c.entries) << c.generations;
    EXPECT_EQ(Doc().Shown().Size(), c.entries) << c.generations;
    EXPECT_EQ(Doc().Shown().Size(), c.entries) << c.generations;
  }
}

TEST_F(PedigreeBuildTest, FillsNamesYearsAndPositions) {
  Build(0, Pos(0, "subject"), 3);
  EXPECT_EQ(Doc().Shown().m_nRootCategory, 0);
  const std::vector<std::string> names{
      "Subject", "Aa", "Bb", "X", "Y", "X", "Z", kUnregistered, kUnregistered, "P",
      kUnregistered, kUnregistered, kUnregistered, "P", "Y"};
  EXPECT_EQ(testing::Names(Doc().Shown()), names);
  EXPECT_EQ(Doc().Shown().Year(0), 2001);
  EXPECT_EQ(Doc().Shown().Year(2), 1991);
  EXPECT_EQ(Doc().Shown().Year(7), 0);
  EXPECT_EQ(Doc().Shown().Pos(0), Pos(0, "subject"));
  EXPECT_EQ(Doc().Shown().Pos(1), Pos(0, "aa"));
  EXPECT_EQ(Doc().Shown().Pos(2), Pos(1, "bb"));
  EXPECT_EQ(Doc().Shown().Pos(4), Pos(1, "y"));
  EXPECT_EQ(Doc().Shown().Pos(14), Pos(1, "y"));
  EXPECT_EQ(Doc().Shown().Pos(7), 0u);  // 未登録 is record 1
}

TEST_F(PedigreeBuildTest, DuplicateGroupsAreNumberedAtTheirLowestIndex) {
  Build(0, Pos(0, "subject"), 3);
  std::vector<uint8_t> groups(15, 0);
  groups[3] = groups[5] = 1;   // stallion x twice
  groups[4] = groups[14] = 2;  // broodmare y twice, never joined with stallion "X"
  groups[9] = groups[13] = 3;  // p twice
  EXPECT_EQ(testing::Groups(Doc().Shown()), groups);  // the 未登録 entries stay 0
}

TEST_F(PedigreeBuildTest, HistoryGrowsByOnePerBuild) {
  Build(0, Pos(0, "subject"), 5);
  ASSERT_TRUE(Doc().MoveToAncestor(1));  // to the sire
  ASSERT_TRUE(Doc().MoveToHorse({kBroodmare, Pos(1, "bb")}));
  EXPECT_EQ(testing::HistoryPositions(Doc()),
            (std::vector<uint32_t>{Pos(0, "subject"), Pos(0, "aa"), Pos(1, "bb")}));
  EXPECT_EQ(testing::HistoryCategories(Doc()), (std::vector<uint8_t>{0, 0, 1}));
  EXPECT_EQ(testing::HistoryNames(Doc()), (std::vector<std::string>{"Subject", "Aa", "Bb"}));
  ASSERT_TRUE(Doc().GoBack());
  EXPECT_EQ(Doc().History().size(), 2u);
  Build(0, Pos(0, "subject"), 5);  // a new subject starts the history again
  EXPECT_EQ(Doc().History().size(), 1u);
  EXPECT_FALSE(Doc().GoBack());  // nothing left to go back to
  EXPECT_EQ(Doc().History().size(), 1u);
}

TEST_F(PedigreeBuildTest, ToAnAncestorAndBackRestoresThePedigree) {
  Build(0, Pos(0, "subject"), 5);
  const Pedigree before = Doc().Shown();
  const std::vector<uint32_t> history = testing::HistoryPositions(Doc());
  ASSERT_TRUE(Doc().MoveToAncestor(2));  // to the dam
  ASSERT_TRUE(Doc().GoBack());
  EXPECT_EQ(testing::Names(Doc().Shown()), testing::Names(before));
  EXPECT_EQ(testing::Positions(Doc().Shown()), testing::Positions(before));
  EXPECT_EQ(testing::Years(Doc().Shown()), testing::Years(before));
  EXPECT_EQ(testing::Groups(Doc().Shown()), testing::Groups(before));
  EXPECT_EQ(testing::HistoryPositions(Doc()), history);
}

class PedigreeCategoryTest : public test::DocTest {};

TEST_F(PedigreeCategoryTest, ParentsComeFromStallionAndBroodmareFiles) {
  // The same names in every file, told apart by their years.
  for (int c = 0; c < 3; ++c) {
    m_builder.AddHorse(c, "sire", uint16_t(1900 + c));
    m_builder.AddHorse(c, "dam", uint16_t(1910 + c));
  }
  m_builder.AddHorse(2, "runner", 2020, "sire", "dam");
  m_builder.AddHorse(1, "mare", 2010, "sire", "dam");
  WriteDatabase();
  Build(2, Pos(2, "runner"), 2);
  EXPECT_EQ(Doc().Shown().m_nRootCategory, 2);
  EXPECT_EQ(Doc().Shown().Year(0), 2020);
  EXPECT_EQ(Doc().Shown().Year(1), 1900);
  EXPECT_EQ(Doc().Shown().Year(2), 1911);
  EXPECT_EQ(testing::HistoryCategories(Doc()), std::vector<uint8_t>{2});
  Build(1, Pos(1, "mare"), 2);
  EXPECT_EQ(Doc().Shown().Year(0), 2010);
  EXPECT_EQ(Doc().Shown().Year(1), 1900);
  EXPECT_EQ(Doc().Shown().Year(2), 1911);
}

TEST_F(PedigreeCategoryTest, DoubleByteNumeralTwoIsWrittenAsLetters) {
  const std::string name = "\xBC\xDD\xCE\xDE\xD8\x87\x55";  // ｼﾝﾎﾞﾘⅡ
  m_builder.AddHorse(0, name, 1999, name, "");
  WriteDatabase();
  Build(0, Pos(0, name), 2);
  const std::string shown = "\xBC\xDD\xCE\xDE\xD8 II";  // ｼﾝﾎﾞﾘ II
  EXPECT_EQ(Doc().Shown().Name(0), shown);
  EXPECT_EQ(Doc().Shown().Name(1), shown);
  EXPECT_EQ(testing::HistoryNames(Doc()), std::vector<std::string>{shown});
  // Its own sire: indexes 1 and 3 group; index 0 is never compared.
  EXPECT_EQ(testing::Groups(Doc().Shown()), (std::vector<uint8_t>{0, 1, 0, 1, 0, 0, 0}));
}

TEST_F(PedigreeCategoryTest, GenerationsOutsideTwoToTwelveAreHeldInRange) {
  m_builder.AddHorse(0, "solo", 2000);
  WriteDatabase();
  Build(0, Pos(0, "solo"), 1);
  EXPECT_EQ(Doc().Shown().m_nGenerations, 2);
  EXPECT_EQ(Doc().Shown().Size(), 7u);
  Build(0, Pos(0, "solo"), 9);  // the deepest chart
  EXPECT_EQ(Doc().Shown().m_nGenerations, 9);
  EXPECT_EQ(Doc().Shown().Size(), 1023u);
  Build(0, Pos(0, "solo"), 13);
  EXPECT_EQ(Doc().Shown().m_nGenerations, 12);
  EXPECT_EQ(Doc().Shown().Size(), 8191u);
}

}  // namespace
}  // namespace zelkova

namespace zelkova {
namespace {

// Twelve generations: 8191 ancestors, and more groups than a byte holds.
TEST(DuplicateGroupsTest, TwelveGenerationsNumberEveryGroup) {
  Pedigree p;
  p.m_nGenerations = 12;
  p.m_aAncestor.resize(EntryCount(12));
  for (size_t i = 0; i < p.Size(); ++i) p.m_aAncestor[i].m_strName = "u" + std::to_string(i);
  // The sires of generation 12 (4095, 4097, ... 8189) two by two under one
  // name: 1024 groups.
  for (size_t k = 0; k < 2048; ++k)
    p.m_aAncestor[4095 + 2 * k].m_strName = "s" + std::to_string(k / 2);
  MarkDuplicateAncestors(p);
  EXPECT_EQ(p.DupGroup(4095), 1);
  EXPECT_EQ(p.DupGroup(4097), 1);
  EXPECT_EQ(p.DupGroup(4099), 2);
  EXPECT_EQ(p.DupGroup(8187), 1024);
  EXPECT_EQ(p.DupGroup(8189), 1024);
  EXPECT_EQ(p.DupGroup(4096), 0);  // a dam, of a name of her own
  // Over eleven generations nobody repeats.
  for (uint16_t group : DuplicateGroups(p, 11)) EXPECT_EQ(group, 0);
  EXPECT_EQ(DuplicateGroups(p, 11).size(), EntryCount(11));
}

}  // namespace
}  // namespace zelkova

namespace zelkova {
namespace {

class DeepPedigreeTest : public test::DocTest {};

// A male line twelve generations deep: its sires stand at 2^g - 1, each read
// from the stallion file; the dams' side of it is unknown.
TEST_F(DeepPedigreeTest, TwelveGenerationsFollowTheMaleLine) {
  m_builder.AddHorse(2, "foal", 2020, "s1", "");
  for (int g = 1; g <= 12; ++g)
    m_builder.AddHorse(0, "s" + std::to_string(g), uint16_t(2020 - 10 * g),
                       g < 12 ? "s" + std::to_string(g + 1) : "", "");
  WriteDatabase();
  Pedigree deep;
  ASSERT_TRUE(Doc().BuildPedigree({kInTraining, Pos(2, "foal")}, 12, &deep));
  ASSERT_EQ(deep.Size(), 8191u);
  EXPECT_EQ(deep.m_nGenerations, 12);
  for (int g = 1; g <= 12; ++g) {
    const size_t index = (size_t(1) << g) - 1;
    EXPECT_EQ(deep.Name(index), "S" + std::to_string(g)) << g;
    EXPECT_EQ(deep.Year(index), 2020 - 10 * g) << g;
    EXPECT_EQ(deep.Pos(index), Pos(0, "s" + std::to_string(g))) << g;
  }
  EXPECT_EQ(deep.Name(2), "\x96\xA2\x93\x6F\x98\x5E");  // 未登録
  EXPECT_FALSE(deep.m_bReadFailed);
  // Deeper than twelve is held to twelve; the chart is not touched.
  ASSERT_TRUE(Doc().BuildPedigree({kInTraining, Pos(2, "foal")}, 20, &deep));
  EXPECT_EQ(deep.m_nGenerations, 12);
  EXPECT_FALSE(Doc().Shown().IsBuilt());
}

}  // namespace
}  // namespace zelkova
