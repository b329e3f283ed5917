// The planned mating: the foal of a stallion and a mare built without a
// record, against a real foal of the same pair added to a copy of the
// database.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "analysis/cross_table.h"
#include "analysis/inbreeding.h"
#include "analysis/text_output.h"
#include "database/horse_category.h"
#include "platform/paths.h"
#include "db_test_support.h"
#include "support/named_pedigree.h"

namespace zelkova {
namespace {

constexpr char kTimes[] = "\x81\x7E";  // ×
constexpr char kRoot[] = "\xCC";        // ﾌ
const std::string kSire = std::string(kRoot) + "s";
const std::string kDam = std::string(kRoot) + "d";

TEST(PlannedFoalNameTest, JoinsTheParentsAndCutsAtACharacterBoundary) {
  const std::string kanji13(26, '\x88');  // 13 double-byte characters (0x88 0x88)
  const struct {
    std::string sire, dam, name;
  } cases[] = {
      {"Alpha", "Delta", std::string("Alpha") + kTimes + "Delta"},
      {"", "", kTimes},
      {std::string(20, 'a'), std::string(20, 'b'),
       std::string(20, 'a') + kTimes + std::string(6, 'b')},
      // The "×" would end past 28 bytes: it is dropped whole.
      {std::string(27, 'a'), "b", std::string(27, 'a')},
      {kanji13, "b", kanji13 + kTimes},
      // A dam's double-byte character that would end at byte 29 is dropped.
      {std::string(23, 'a'), "\x83\x41\x83\x41", std::string(23, 'a') + kTimes + "\x83\x41"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlannedFoalName(c.sire, c.dam), c.name) << c.sire << " x " << c.dam;
    EXPECT_LE(PlannedFoalName(c.sire, c.dam).size(), 28u);
  }
}

// Everything a consumer reads of a built pedigree, with its text file.
struct BuiltPedigree {
  std::vector<std::string> names;
  std::vector<uint16_t> years;
  std::vector<uint32_t> positions;  // from index 1: index 0 is the foal
  std::vector<uint8_t> groups;
  std::vector<std::string> crosses;
  uint64_t coefficient = 0;
  std::string text;
  int16_t rootCategory = -1;
};

class PlannedMatingTest : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // q 2X2 (both parents by q), y 3X3 on the sires' dams' side, m 3X3.
    // The root ﾌ makes the parents ﾌs and ﾌd, whose display names are their
    // stored names, so that the real foal can be named as the planned one is
    // shown; it has no year either.
    m_names = testing::NamedPedigreeNames(
        {{3, "q"}, {5, "q"}, {9, "y"}, {13, "y"}, {10, "m"}, {14, "m"}}, kRoot);
    m_names[0] = PlannedFoalName(m_names[1], m_names[2]);
    testing::AddNamedPedigree(m_builder, m_names, false);
    WriteDatabase();
    build::CDatabaseBuilder withFoal;
    testing::AddNamedPedigree(withFoal, m_names, true);
    m_strFoalData = m_strRoot + "/data-with-foal";
    std::filesystem::create_directory(m_strFoalData);
    std::string error;
    ASSERT_TRUE(withFoal.Write(m_strFoalData, &error)) << error;
    m_nFoalPos = withFoal.PositionOf(kInTraining, m_names[0]);
    ASSERT_EQ(withFoal.PositionOf(kStallion, kSire), Pos(kStallion, kSire));
    ASSERT_EQ(withFoal.PositionOf(kBroodmare, kDam), Pos(kBroodmare, kDam));
    m_strTxt = m_strRoot + "/txt";
    std::filesystem::create_directory(m_strTxt);
    Doc().m_strTxtDir = m_strTxt;
  }

  BuiltPedigree Read(const std::string& fileName) {
    BuiltPedigree built;
    const CPedigreeDoc& doc = Doc();
    built.names = doc.m_aName;
    built.years = doc.m_aYear;
    built.positions.assign(doc.m_aPos.begin() + 1, doc.m_aPos.end());
    built.groups = doc.m_aDupGroup;
    Doc().BuildCrossList();
    built.crosses = CrossTableLines(Doc().m_aCross);
    Doc().ClearCrossList();
    built.coefficient = InbreedingCoefficient(doc.m_aDupGroup);
    built.rootCategory = doc.m_nRootCategory;
    EXPECT_EQ(Doc().WritePedigreeText(0), 1);
    std::ifstream in(JoinPath(m_strTxt, fileName), std::ios::binary);
    EXPECT_TRUE(in.good()) << fileName;
    built.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return built;
  }

  BuiltPedigree Planned(int generations) {
    Doc().m_strDataDir = m_strData;
    Doc().m_nGenerations = int16_t(generations);
    EXPECT_TRUE(Doc().OpenProFiles());
    Doc().BuildPlannedPedigree(Pos(kStallion, kSire), Pos(kBroodmare, kDam));
    Doc().CloseProFiles();
    // The file is named after the stallion's first six bytes.
    return Read(GenerationFileName(kSire, generations));
  }

  BuiltPedigree Real(int generations) {
    Doc().m_strDataDir = m_strFoalData;
    Build(kInTraining, m_nFoalPos, generations);
    return Read(GenerationFileName(m_names[0], generations));
  }

  std::vector<std::string> m_names;
  std::string m_strFoalData;
  std::string m_strTxt;
  uint32_t m_nFoalPos = 0;
};

TEST_F(PlannedMatingTest, PlannedFoalIsTheRealFoalOfThePair) {
  for (int generations = 3; generations <= 7; ++generations) {
    SCOPED_TRACE(generations);
    const BuiltPedigree planned = Planned(generations);
    const BuiltPedigree real = Real(generations);
    ASSERT_EQ(planned.names.size(), size_t(1 << (generations + 1)) - 1);
    EXPECT_EQ(planned.names, real.names);
    EXPECT_EQ(planned.years, real.years);
    EXPECT_EQ(planned.positions, real.positions);
    EXPECT_EQ(planned.groups, real.groups);
    EXPECT_EQ(planned.crosses, real.crosses);
    EXPECT_EQ(planned.coefficient, real.coefficient);
    EXPECT_EQ(planned.rootCategory, real.rootCategory);
    EXPECT_EQ(planned.text, real.text);
    EXPECT_FALSE(planned.crosses.empty());
    // q 2X2 1/8, y and m 3X3 1/32 each.
    EXPECT_EQ(CoefficientPercentText(planned.coefficient), "18.75");
  }
}

TEST_F(PlannedMatingTest, ThePlannedFoalIsNoRecordAndEntersTheHistoryAsAPair) {
  Doc().m_nGenerations = 5;
  ASSERT_TRUE(Doc().OpenProFiles());
  Doc().BuildPlannedPedigree(Pos(kStallion, kSire), Pos(kBroodmare, kDam));
  Doc().CloseProFiles();
  EXPECT_TRUE(Doc().m_bPlannedMating);
  EXPECT_EQ(Doc().m_aName[0], kSire + kTimes + kDam);
  EXPECT_EQ(Doc().m_aYear[0], 0);
  EXPECT_EQ(Doc().m_aName[1], kSire);
  EXPECT_EQ(Doc().m_aName[2], kDam);
  EXPECT_FALSE(Doc().ReadFailed());
  ASSERT_EQ(Doc().m_aHistCategory.size(), 1u);
  EXPECT_EQ(Doc().m_aHistCategory[0], kPlannedHistory);
  EXPECT_EQ(Doc().m_aHistPos[0], Pos(kStallion, kSire));
  EXPECT_EQ(Doc().m_aHistDamPos[0], Pos(kBroodmare, kDam));
  EXPECT_EQ(Doc().m_aHistName[0], Doc().m_aName[0]);
  // A horse built next is a record again, with no mare in its history entry.
  Build(kStallion, Pos(kStallion, kSire), 5);
  EXPECT_FALSE(Doc().m_bPlannedMating);
  ASSERT_EQ(Doc().m_aHistDamPos.size(), 2u);
  EXPECT_EQ(Doc().m_aHistDamPos[1], 0u);
}

}  // namespace
}  // namespace zelkova
