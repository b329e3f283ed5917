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
    EXPECT_EQ(Doc().m_aName.size(), c.entries) << c.generations;
    EXPECT_EQ(Doc().m_aYear.size(), c.entries) << c.generations;
    EXPECT_EQ(Doc().m_aPos.size(), c.entries) << c.generations;
    EXPECT_EQ(Doc().m_aDupGroup.size(), c.entries) << c.generations;
  }
}

TEST_F(PedigreeBuildTest, FillsNamesYearsAndPositions) {
  Build(0, Pos(0, "subject"), 3);
  EXPECT_EQ(Doc().m_nRootCategory, 0);
  EXPECT_EQ(Doc().m_nCategory, 1);  // the last record read was a dam
  const std::vector<std::string> names{
      "Subject", "Aa", "Bb", "X", "Y", "X", "Z", kUnregistered, kUnregistered, "P",
      kUnregistered, kUnregistered, kUnregistered, "P", "Y"};
  EXPECT_EQ(Doc().m_aName, names);
  EXPECT_EQ(Doc().m_aYear[0], 2001);
  EXPECT_EQ(Doc().m_aYear[2], 1991);
  EXPECT_EQ(Doc().m_aYear[7], 0);
  EXPECT_EQ(Doc().m_aPos[0], Pos(0, "subject"));
  EXPECT_EQ(Doc().m_aPos[1], Pos(0, "aa"));
  EXPECT_EQ(Doc().m_aPos[2], Pos(1, "bb"));
  EXPECT_EQ(Doc().m_aPos[4], Pos(1, "y"));
  EXPECT_EQ(Doc().m_aPos[14], Pos(1, "y"));
  EXPECT_EQ(Doc().m_aPos[7], 0u);  // 未登録 is record 1
}

TEST_F(PedigreeBuildTest, DuplicateGroupsAreNumberedAtTheirLowestIndex) {
  Build(0, Pos(0, "subject"), 3);
  std::vector<uint8_t> groups(15, 0);
  groups[3] = groups[5] = 1;   // stallion x twice
  groups[4] = groups[14] = 2;  // broodmare y twice, never joined with stallion "X"
  groups[9] = groups[13] = 3;  // p twice
  EXPECT_EQ(Doc().m_aDupGroup, groups);  // the 未登録 entries stay 0
}

TEST_F(PedigreeBuildTest, HistoryGrowsByOnePerBuild) {
  Build(0, Pos(0, "subject"), 5);
  Build(0, Doc().m_aPos[1], 5);  // to the sire
  Build(1, Pos(1, "bb"), 5);
  EXPECT_EQ(Doc().m_aHistPos,
            (std::vector<uint32_t>{Pos(0, "subject"), Pos(0, "aa"), Pos(1, "bb")}));
  EXPECT_EQ(Doc().m_aHistCategory, (std::vector<uint8_t>{0, 0, 1}));
  EXPECT_EQ(Doc().m_aHistName, (std::vector<std::string>{"Subject", "Aa", "Bb"}));
  Doc().DropLastHistory();
  EXPECT_EQ(Doc().m_aHistPos.size(), 2u);
  EXPECT_EQ(Doc().m_aHistName.size(), 2u);
  Doc().ClearHistory();
  EXPECT_TRUE(Doc().m_aHistCategory.empty());
  EXPECT_TRUE(Doc().m_aHistName.empty());
  Doc().DropLastHistory();  // nothing left to drop
  EXPECT_TRUE(Doc().m_aHistPos.empty());
}

TEST_F(PedigreeBuildTest, ToAnAncestorAndBackRestoresTheArrays) {
  Build(0, Pos(0, "subject"), 5);
  const PedigreeData before = Doc();
  Build(1, Doc().m_aPos[2], 5);  // to the dam
  // Back: take the entry before the last, drop two, rebuild it.
  const uint8_t category = Doc().m_aHistCategory[0];
  const uint32_t pos = Doc().m_aHistPos[0];
  Doc().DropLastHistory();
  Doc().DropLastHistory();
  Build(category, pos, 5);
  EXPECT_EQ(Doc().m_aName, before.m_aName);
  EXPECT_EQ(Doc().m_aPos, before.m_aPos);
  EXPECT_EQ(Doc().m_aYear, before.m_aYear);
  EXPECT_EQ(Doc().m_aDupGroup, before.m_aDupGroup);
  EXPECT_EQ(Doc().m_aHistPos, before.m_aHistPos);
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
  EXPECT_EQ(Doc().m_nRootCategory, 2);
  EXPECT_EQ(Doc().m_aYear[0], 2020);
  EXPECT_EQ(Doc().m_aYear[1], 1900);
  EXPECT_EQ(Doc().m_aYear[2], 1911);
  EXPECT_EQ(Doc().m_aHistCategory, std::vector<uint8_t>{2});
  Build(1, Pos(1, "mare"), 2);
  EXPECT_EQ(Doc().m_aYear[0], 2010);
  EXPECT_EQ(Doc().m_aYear[1], 1900);
  EXPECT_EQ(Doc().m_aYear[2], 1911);
}

TEST_F(PedigreeCategoryTest, DoubleByteNumeralTwoIsWrittenAsLetters) {
  const std::string name = "\xBC\xDD\xCE\xDE\xD8\x87\x55";  // ｼﾝﾎﾞﾘⅡ
  m_builder.AddHorse(0, name, 1999, name, "");
  WriteDatabase();
  Build(0, Pos(0, name), 2);
  const std::string shown = "\xBC\xDD\xCE\xDE\xD8 II";  // ｼﾝﾎﾞﾘ II
  EXPECT_EQ(Doc().m_aName[0], shown);
  EXPECT_EQ(Doc().m_aName[1], shown);
  EXPECT_EQ(Doc().m_aHistName, std::vector<std::string>{shown});
  // Its own sire: indexes 1 and 3 group; index 0 is never compared.
  EXPECT_EQ(Doc().m_aDupGroup, (std::vector<uint8_t>{0, 1, 0, 1, 0, 0, 0}));
}

TEST_F(PedigreeCategoryTest, GenerationsOutsideTwoToSevenAreHeldInRange) {
  m_builder.AddHorse(0, "solo", 2000);
  WriteDatabase();
  Build(0, Pos(0, "solo"), 1);
  EXPECT_EQ(Doc().m_nGenerations, 2);
  EXPECT_EQ(Doc().m_aName.size(), 7u);
  Build(0, Pos(0, "solo"), 12);
  EXPECT_EQ(Doc().m_nGenerations, 7);
  EXPECT_EQ(Doc().m_aName.size(), 255u);
  EXPECT_EQ(Doc().m_aDupGroup.size(), 255u);
}

}  // namespace
}  // namespace zelkova
