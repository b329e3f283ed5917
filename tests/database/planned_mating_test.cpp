// The planned mating: the foal of a stallion and a mare built without a
// record, against a real foal of the same pair added to a copy of the
// database.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "analysis/cross_analysis.h"
#include "analysis/cross_table.h"
#include "analysis/inbreeding.h"
#include "analysis/text_output.h"
#include "database/horse_category.h"
#include "database/pedigree_build.h"
#include "platform/paths.h"
#include "db_test_support.h"
#include "support/named_pedigree.h"
#include "support/run_cli.h"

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
    testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strTxtDir, m_strTxt);
  }

  BuiltPedigree Read(const std::string& fileName) {
    BuiltPedigree built;
    const CPedigreeDoc& doc = Doc();
    built.names = testing::Names(doc.Shown());
    built.years = testing::Years(doc.Shown());
    const std::vector<uint32_t> positions = testing::Positions(doc.Shown());
    built.positions.assign(positions.begin() + 1, positions.end());
    built.groups = testing::Groups(doc.Shown());
    built.crosses =
        CrossTableLines(CrossesOf(doc.Shown(), doc.Shown().m_nGenerations));
    built.coefficient = InbreedingCoefficient(testing::Groups(doc.Shown()));
    built.rootCategory = doc.Shown().m_nRootCategory;
    EXPECT_EQ(WritePedigreeText(doc.Shown(), *m_pProfile, m_strTxt, false), 1);
    std::ifstream in(JoinPath(m_strTxt, fileName), std::ios::binary);
    EXPECT_TRUE(in.good()) << fileName;
    built.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return built;
  }

  BuiltPedigree Planned(int generations) {
    testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strData);
    EXPECT_TRUE(Doc().OpenSubject(
        PedigreeSubject::Planned(Pos(kStallion, kSire), Pos(kBroodmare, kDam)), generations));
    // The file is named after the stallion's first six bytes.
    return Read(GenerationFileName(kSire, generations));
  }

  BuiltPedigree Real(int generations) {
    testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strFoalData);
    EXPECT_TRUE(Doc().OpenSubject({kInTraining, m_nFoalPos}, generations));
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
  ASSERT_TRUE(Doc().OpenSubject(PedigreeSubject::Planned(Pos(kStallion, kSire), Pos(kBroodmare, kDam))));
  EXPECT_TRUE(Doc().Shown().IsPlanned());
  EXPECT_EQ(Doc().Shown().Name(0), kSire + kTimes + kDam);
  EXPECT_EQ(Doc().Shown().Year(0), 0);
  EXPECT_EQ(Doc().Shown().Name(1), kSire);
  EXPECT_EQ(Doc().Shown().Name(2), kDam);
  EXPECT_FALSE(Doc().ReadFailed());
  ASSERT_EQ(Doc().History().size(), 1u);
  EXPECT_TRUE(Doc().History()[0].m_subject.planned);
  EXPECT_EQ(testing::HistoryPositions(Doc())[0], Pos(kStallion, kSire));
  EXPECT_EQ(testing::HistoryDamPositions(Doc())[0], Pos(kBroodmare, kDam));
  EXPECT_EQ(testing::HistoryNames(Doc())[0], Doc().Shown().Name(0));
  // A horse built next is a record again, with no mare in its history entry.
  ASSERT_TRUE(Doc().MoveToAncestor(1));
  EXPECT_FALSE(Doc().Shown().IsPlanned());
  ASSERT_EQ(Doc().History().size(), 2u);
  EXPECT_EQ(testing::HistoryDamPositions(Doc())[1], 0u);
}

}  // namespace
}  // namespace zelkova

namespace zelkova {
namespace {

// The lines of `text`, without their line breaks.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

TEST_F(PlannedMatingTest, CliMatingPrintsThePedigreeAndCrossesOfTheRealFoal) {
  const std::string err = m_strRoot + "/err.txt";
  const std::string settings = " --sjis --settings '" + m_strRoot + "/cli.ini' --data-dir '";
  for (int generations : {3, 5, 7}) {
    SCOPED_TRACE(generations);
    const std::string g = " --generations " + std::to_string(generations);
    const testing::RunResult mating = testing::RunCli(
        "mating --sire-pos " + std::to_string(Pos(kStallion, kSire)) + " --dam-pos " +
            std::to_string(Pos(kBroodmare, kDam)) + g + " --coefficient" + settings + m_strData +
            "'",
        err);
    ASSERT_EQ(mating.status, 0) << mating.err;
    const std::string foal = " --pos " + std::to_string(m_nFoalPos) + settings + m_strFoalData + "'";
    const testing::RunResult pedigree = testing::RunCli("pedigree 2" + g + foal, err);
    const testing::RunResult crosses =
        testing::RunCli("crosses 2 --generations 5 --coefficient" + foal, err);
    ASSERT_EQ(pedigree.status, 0) << pedigree.err;
    ASSERT_EQ(crosses.status, 0) << crosses.err;

    const std::vector<std::string> lines = Lines(mating.out);
    const std::vector<std::string> real = Lines(pedigree.out);
    const size_t entries = (size_t(1) << (generations + 1)) - 1;
    ASSERT_GE(lines.size(), entries + 2);
    // Index 0: the foal's name, year 0, no record; then every ancestor line
    // as the real foal's.
    EXPECT_EQ(lines[0].substr(0, 2 + m_names[0].size()), "0\t" + m_names[0]);
    for (size_t i = 1; i < entries; ++i) EXPECT_EQ(lines[i], real[i]) << i;
    EXPECT_EQ(lines[entries], "history");
    EXPECT_EQ(lines[entries + 1], "1\tplanned\t" + std::to_string(Pos(kStallion, kSire)) + "/" +
                                      std::to_string(Pos(kBroodmare, kDam)) + "\t" + m_names[0]);
    const std::string over = "% over " + std::to_string(generations) + " generations";
    EXPECT_EQ(lines[lines.size() - 2], "coefficient 18.75" + over);
    // The common ancestors are not inbred within the generations built.
    EXPECT_EQ(lines.back(), "coefficient with the ancestors' inbreeding 18.75" + over);
    if (generations == 5) {
      // The crosses and the coefficient as 'crosses' lists them for the real foal.
      const std::vector<std::string> tail(lines.begin() + long(entries) + 2, lines.end());
      EXPECT_EQ(tail, Lines(crosses.out));
    }
  }
}

TEST_F(PlannedMatingTest, CliMatingRefusesWhatItCannotBuild) {
  const std::string err = m_strRoot + "/err.txt";
  const std::string rest = " --settings '" + m_strRoot + "/cli.ini' --data-dir '" + m_strData + "'";
  const std::string sire = " --sire-pos " + std::to_string(Pos(kStallion, kSire));
  const struct {
    std::string arguments;
    int status;
  } cases[] = {
      {sire, 2},                                               // no mare
      {sire + " --dam-pos 0 --dam x", 2},                      // both forms of the mare
      {sire + " --dam-pos 84", 2},                             // not a record position
      {sire + " --dam nobody", 1},                             // no such mare
      {sire + " --dam-pos 830000", 1},                         // past the end of the file
      {" --sire-pos 0 --dam-pos 0 --generations 13", 2},       // beyond twelve generations
  };
  for (const auto& c : cases) {
    const testing::RunResult result = testing::RunCli("mating" + c.arguments + rest, err);
    EXPECT_EQ(result.status, c.status) << c.arguments << ": " << result.err;
    EXPECT_TRUE(result.out.empty()) << c.arguments;
    EXPECT_FALSE(result.err.empty()) << c.arguments;
  }
}

}  // namespace
}  // namespace zelkova
