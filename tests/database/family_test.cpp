// A horse's family over a small database made for it: the offspring of a
// stallion and of a mare across the three record files, siblings with the
// full ones marked, a female family to a given depth, the race figures of
// each horse, and damaged files (a parent past the end of its file, a mare
// who is her own granddam).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "database/db_format.h"
#include "database/family.h"
#include "db_test_support.h"
#include "dbbuild/race_files.h"
#include "platform/byte_source.h"
#include "records/family_records.h"
#include "support/counting_opener.h"

namespace zelkova {
namespace {

// The fixture's m_files counts, per file name, the opens and the reads of
// a request (testing::CCountingOpener).
// A horse of a list as "category:stored name".
std::string Line(const FamilyHorse& h) { return std::to_string(h.category) + ":" + h.storedName; }

std::vector<std::string> Lines(const std::vector<FamilyHorse>& horses) {
  std::vector<std::string> lines;
  for (const FamilyHorse& h : horses) lines.push_back(Line(h));
  return lines;
}

// A tree as "name{child,child{grandchild}}", a repeated mare marked "*".
std::string TreeText(const std::vector<FamilyNode>& nodes) {
  std::string text;
  for (const FamilyNode& node : nodes) {
    if (!text.empty()) text += ",";
    text += node.horse.storedName + (node.repeated ? "*" : "");
    if (!node.offspring.empty()) text += "{" + TreeText(node.offspring) + "}";
  }
  return text;
}

class FamilyTest : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // Three generations of mares below "root mare", with a stallion and
    // horses in training among the offspring; "mare b" also has her record
    // in training, the same horse.
    const build::HorseInput horses[] = {
        {0, "sunday", 1986, "halo", "wishing"},
        {0, "kingmambo", 1990},
        {0, "lonely", 1995},
        {0, "sunday son", 2000, "sunday", "mare a"},
        {1, "root mare", 1980},
        {1, "mare a", 1990, "kingmambo", "root mare"},
        {1, "mare b", 1992, "sunday", "root mare"},
        {1, "grand daughter", 2005, "kingmambo", "mare b"},
        {1, "great gd", 2012, "sunday", "grand daughter"},
        {1, "great great", 2018, "kingmambo", "great gd"},
        {2, "runner one", 2019, "sunday", "mare a"},
        {2, "runner two", 2020, "sunday", "mare a"},
        {2, "runner three", 2020, "kingmambo", "mare a"},
        {2, "mare b", 1992, "sunday", "root mare"},
        {2, "\xB1\xB5\xBF\xDE\xD7", 2021, "kingmambo", "great gd"},  // ｱｵｿﾞﾗ
    };
    for (const build::HorseInput& h : horses) m_builder.AddHorse(h);
    WriteDatabase();
    m_dirs = {m_strData, m_strRoot + "/seiseki", m_strRoot + "/g1"};
    std::filesystem::create_directory(m_dirs.raceRecords);
    std::filesystem::create_directory(m_dirs.gradedRaces);
  }

  // Race records: "runner one" with two graded-race wins (a ＧⅠ and a 地方
  // race; a win of an ungraded race and a second place do not count),
  // "runner two" kept under a misspelt name, "runner three" unraced.
  void WriteRaceFiles() {
    build::RaceRecordInput one;
    one.name = "runner one";
    one.careerStarts = 10;
    one.careerWins = 3;
    one.graded = {{'J', "A1", '1'}, {'J', "A2", '1'}, {'J', "A3", '2'}, {'E', "B1", '1'}};
    build::RaceRecordInput two;
    two.name = "runner tow";
    two.careerStarts = 5;
    two.careerWins = 1;
    build::RaceRecordInput three;
    three.name = "runner three";
    build::RaceRecordInput aozora;
    aozora.name = "\xB1\xB5\xBF\xDE\xD7";
    aozora.careerStarts = 2;
    build::CRaceRecordWriter writer;
    std::string error;
    for (const auto* r : {&one, &two, &three, &aozora})
      ASSERT_TRUE(writer.Add(*r, &error)) << error;
    ASSERT_TRUE(writer.Write(m_dirs.raceRecords, &error)) << error;
    ASSERT_TRUE(build::WriteGradedRaceFiles(m_dirs.gradedRaces,
                                            {{'J', "Derby", "2400T", 1, "A1"},
                                             {'J', "Handicap", "1600", 0, "A2"},
                                             {'J', "Oaks", "2400T", 1, "A3"},
                                             {'E', "Local Cup", "2000", 4, "B1"}},
                                            &error))
        << error;
  }

  // Writes record number `value` into field `offset` of record `name`.
  void SetNumber(int category, const std::string& name, uint32_t offset, uint32_t value) {
    std::fstream file(DataFile(dbformat::kRecordFile[category]),
                      std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(Pos(category, name) + offset);
    const char bytes[3] = {char(value), char(value >> 8), char(value >> 16)};
    file.write(bytes, 3);
    ASSERT_TRUE(file.good());
  }

  OffspringList Offspring(int category, const std::string& name) {
    return ReadOffspring(m_dirs, HorseCategory(category), Pos(category, name), &m_files);
  }

  FamilyDirectories m_dirs;
};

TEST_F(FamilyTest, OffspringComeFromAllThreeFilesInYearOrder) {
  const struct {
    int category;
    const char* parent;
    std::vector<std::string> offspring;
    std::vector<std::string> others;  // the other parent of each line
  } cases[] = {
      {kStallion, "sunday",
       {"1:mare b", "0:sunday son", "1:great gd", "2:runner one", "2:runner two"},
       {"Root Mare", "Mare A", "Grand Daughter", "Mare A", "Mare A"}},
      {kBroodmare, "mare a",
       {"0:sunday son", "2:runner one", "2:runner two", "2:runner three"},
       {"Sunday", "Sunday", "Sunday", "Kingmambo"}},
      {kBroodmare, "root mare", {"1:mare a", "1:mare b"}, {"Kingmambo", "Sunday"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parent);
    const OffspringList list = Offspring(c.category, c.parent);
    ASSERT_EQ(list.status, FamilyStatus::kOk);
    EXPECT_EQ(list.parent.storedName, c.parent);
    EXPECT_EQ(Lines(list.offspring), c.offspring);
    std::vector<std::string> others;
    for (const FamilyHorse& h : list.offspring) {
      others.push_back(h.other.name);
      EXPECT_EQ(c.category == kStallion ? h.sire.pos : h.dam.pos, Pos(c.category, c.parent));
      EXPECT_EQ(h.pos, Pos(h.category, h.storedName));
    }
    EXPECT_EQ(others, c.others);
  }
}

TEST_F(FamilyTest, HorsesWithoutOffspring) {
  // Record 1 is the 未登録 record that every unknown parent names: it is
  // nobody's parent.
  const struct {
    int category;
    uint32_t pos;
  } cases[] = {
      {kStallion, Pos(0, "lonely")},
      {kBroodmare, Pos(1, "great great")},
      {kInTraining, Pos(2, "runner one")},
      {kStallion, 0},
      {kBroodmare, 0},
  };
  for (const auto& c : cases) {
    const OffspringList list = ReadOffspring(m_dirs, HorseCategory(c.category), c.pos);
    EXPECT_EQ(list.status, FamilyStatus::kOk) << c.pos;
    EXPECT_TRUE(list.offspring.empty()) << Line(list.parent);
  }
  const FemaleFamily family = ReadFemaleFamily(m_dirs, 0, 3);
  EXPECT_EQ(family.status, FamilyStatus::kOk);
  EXPECT_TRUE(family.offspring.empty());
}

TEST_F(FamilyTest, SiblingsAreMarkedFullOrHalf) {
  const struct {
    int category;
    const char* horse;
    std::vector<std::string> siblings;
    std::vector<bool> full;
  } cases[] = {
      {kInTraining, "runner one",
       {"0:sunday son", "2:runner two", "2:runner three"}, {true, true, false}},
      {kInTraining, "runner three",
       {"0:sunday son", "2:runner one", "2:runner two"}, {false, false, false}},
      // Her record in training is herself, not a sister.
      {kBroodmare, "mare b", {"1:mare a"}, {false}},
      {kInTraining, "mare b", {"1:mare a"}, {false}},
      // The dam is unknown (未登録): no siblings.
      {kBroodmare, "root mare", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.horse);
    const SiblingList list =
        ReadSiblings(m_dirs, HorseCategory(c.category), Pos(c.category, c.horse));
    ASSERT_EQ(list.status, FamilyStatus::kOk);
    EXPECT_EQ(list.horse.storedName, c.horse);
    EXPECT_EQ(Lines(list.siblings), c.siblings);
    std::vector<bool> full;
    for (const FamilyHorse& h : list.siblings) full.push_back(h.full);
    EXPECT_EQ(full, c.full);
  }
}

TEST_F(FamilyTest, FemaleFamilyToTheDepthAsked) {
  const std::string kids = "sunday son,runner one,runner two,runner three";
  const std::string deepest = "great gd{great great,\xB1\xB5\xBF\xDE\xD7}";
  const struct {
    int depth;
    std::string tree;
  } cases[] = {
      {1, "mare a,mare b"},
      {2, "mare a{" + kids + "},mare b{grand daughter}"},
      {3, "mare a{" + kids + "},mare b{grand daughter{great gd}}"},
      {4, "mare a{" + kids + "},mare b{grand daughter{" + deepest + "}}"},
      {9, "mare a{" + kids + "},mare b{grand daughter{" + deepest + "}}"},
      {0, "mare a,mare b"},
  };
  for (const auto& c : cases) {
    const FemaleFamily family = ReadFemaleFamily(m_dirs, Pos(1, "root mare"), c.depth);
    ASSERT_EQ(family.status, FamilyStatus::kOk);
    EXPECT_EQ(family.depth, std::clamp(c.depth, kMinFamilyDepth, kMaxFamilyDepth));
    EXPECT_EQ(TreeText(family.offspring), c.tree) << c.depth;
  }
  // Every line names its sire; the dam is the mare above it.
  const FemaleFamily family = ReadFemaleFamily(m_dirs, Pos(1, "root mare"), 3);
  const FamilyNode& b = family.offspring[1];
  EXPECT_EQ(b.horse.other.name, "Sunday");
  EXPECT_EQ(b.offspring[0].horse.dam.name, "Mare B");
  EXPECT_EQ(b.offspring[0].horse.other.name, "Kingmambo");
}

TEST_F(FamilyTest, DepthOneOfTheFamilyIsTheMaresOffspring) {
  for (const char* mare : {"root mare", "mare a", "grand daughter"}) {
    const FemaleFamily family = ReadFemaleFamily(m_dirs, Pos(1, mare), 1);
    std::vector<std::string> lines;
    for (const FamilyNode& node : family.offspring) lines.push_back(Line(node.horse));
    EXPECT_EQ(lines, Lines(Offspring(kBroodmare, mare).offspring)) << mare;
  }
}

TEST_F(FamilyTest, RaceFiguresOfEachHorse) {
  WriteRaceFiles();
  const OffspringList list = Offspring(kBroodmare, "mare a");
  ASSERT_EQ(list.status, FamilyStatus::kOk);
  std::map<std::string, RaceFigures> figures;
  for (const FamilyHorse& h : list.offspring) figures[h.storedName] = h.race;
  const auto& one = figures["runner one"];
  EXPECT_TRUE(one.found);
  EXPECT_EQ(one.starts, 10);
  EXPECT_EQ(one.wins, 3);
  EXPECT_EQ(one.gradedWins, 2);
  // Kept under "runner tow": the name does not match, so no figures.
  EXPECT_FALSE(figures["runner two"].found);
  EXPECT_EQ(figures["runner two"].starts, 0);
  EXPECT_TRUE(figures["runner three"].found);
  EXPECT_EQ(figures["runner three"].starts, 0);
  EXPECT_FALSE(figures["sunday son"].found);
  const OffspringCounts counts = CountOffspring(list.offspring);
  EXPECT_EQ(counts.horses, 4u);
  EXPECT_EQ(counts.starters, 1u);
  EXPECT_EQ(counts.winners, 1u);
  // No file is kept for the initials of "Mare A" and "Sunday Son".
  EXPECT_EQ(list.unopenedFiles, (std::vector<std::string>{"M.DAS", "S.DAS"}));
}

TEST_F(FamilyTest, EachFileIsReadOnceFromStartToEnd) {
  WriteRaceFiles();
  const FemaleFamily family = ReadFemaleFamily(m_dirs, Pos(1, "root mare"), 4, &m_files);
  ASSERT_EQ(family.status, FamilyStatus::kOk);
  // Each file is passed over once: the record files whole, with single
  // records read apart (the sires' names; the mare herself, her dam's name
  // and the family's six mares), the race-record files of the family's names whole (some
  // of the names are in none), the graded-race files of their wins up to
  // the last key looked for.
  const struct {
    const char* name;
    bool whole;
    int records;
  } cases[] = {
      {"NEWB0.PRO", true, 3},  {"NEWB1.PRO", true, 8}, {"NEWB2.PRO", true, 0},
      {"R.DAS", true, 0},      {"\xB1.DAS", true, 0},   {"JAP.GRD", false, 0},
      {"ENG.GRD", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(m_files.m_uses.count(c.name), 1u);
    const testing::CCountingOpener::Use& use = m_files.m_uses[c.name];
    EXPECT_EQ(use.opens, 1);
    EXPECT_LE(use.passed, use.length);
    EXPECT_GT(use.passed, 0u);
    if (c.whole) EXPECT_EQ(use.passed, use.length);
    EXPECT_EQ(use.records, c.records);
  }
  EXPECT_EQ(m_files.m_uses.size(), std::size(cases));
}

TEST_F(FamilyTest, UnopenedRaceFilesLeaveTheFiguresUnknown) {
  m_dirs.raceRecords = m_strRoot + "/missing";
  m_dirs.gradedRaces = m_strRoot + "/missing";
  const OffspringList list = Offspring(kBroodmare, "mare a");
  ASSERT_EQ(list.status, FamilyStatus::kOk);
  EXPECT_EQ(list.offspring.size(), 4u);
  for (const FamilyHorse& h : list.offspring) EXPECT_FALSE(h.race.found);
  EXPECT_EQ(list.unopenedFiles, (std::vector<std::string>{"M.DAS", "R.DAS", "S.DAS"}));
}

TEST_F(FamilyTest, WrongDirectoryAndMissingRecords) {
  FamilyDirectories wrong = m_dirs;
  wrong.data = m_strRoot + "/nowhere";
  EXPECT_EQ(ReadOffspring(wrong, kStallion, Pos(0, "sunday")).status, FamilyStatus::kBadDirectory);
  EXPECT_EQ(ReadSiblings(wrong, kInTraining, 0).status, FamilyStatus::kBadDirectory);
  EXPECT_EQ(ReadFemaleFamily(wrong, 0, 1).status, FamilyStatus::kBadDirectory);
  const uint32_t past = m_builder.RecordCount(kStallion) * dbformat::kRecordSize;
  for (uint32_t pos : {past, Pos(0, "sunday") + 1, uint32_t(0xFFFFFFFF)}) {
    EXPECT_EQ(ReadOffspring(m_dirs, kStallion, pos).status, FamilyStatus::kNoRecord) << pos;
    EXPECT_EQ(ReadSiblings(m_dirs, kStallion, pos).status, FamilyStatus::kNoRecord) << pos;
  }
  EXPECT_EQ(ReadOffspring(m_dirs, HorseCategory(3), 0).status, FamilyStatus::kNoRecord);
  EXPECT_EQ(ReadFemaleFamily(m_dirs, m_builder.RecordCount(kBroodmare) * 83, 2).status,
            FamilyStatus::kNoRecord);
}

TEST_F(FamilyTest, ParentPastTheEndOfItsFileNamesNobody) {
  // "runner three" names a sire past the end of the stallion file and a
  // dam far past the end of the broodmare file.
  SetNumber(kInTraining, "runner three", dbformat::kOffSire, 9999);
  const SiblingList siblings = ReadSiblings(m_dirs, kInTraining, Pos(2, "runner three"));
  ASSERT_EQ(siblings.status, FamilyStatus::kOk);
  EXPECT_EQ(siblings.horse.sire.name, "");
  EXPECT_EQ(siblings.horse.sire.pos, 9998u * dbformat::kRecordSize);
  for (const FamilyHorse& h : siblings.siblings) EXPECT_FALSE(h.full) << h.storedName;
  const OffspringList mare = Offspring(kBroodmare, "mare a");
  ASSERT_EQ(mare.offspring.size(), 4u);
  EXPECT_EQ(mare.offspring[3].storedName, "runner three");
  EXPECT_EQ(mare.offspring[3].other.name, "");

  SetNumber(kInTraining, "runner three", dbformat::kOffDam, 0xFFFFFF);
  EXPECT_TRUE(ReadSiblings(m_dirs, kInTraining, Pos(2, "runner three")).siblings.empty());
  EXPECT_EQ(Lines(Offspring(kBroodmare, "mare a").offspring),
            (std::vector<std::string>{"0:sunday son", "2:runner one", "2:runner two"}));
}

TEST_F(FamilyTest, ARecordCutShortAtTheEndIsNotRead) {
  // ｱｵｿﾞﾗ, added last, is the last record of the in-training file.
  ASSERT_EQ(m_builder.RecordNumberOf(kInTraining, "\xB1\xB5\xBF\xDE\xD7"),
            m_builder.RecordCount(kInTraining));
  EXPECT_EQ(Lines(Offspring(kBroodmare, "great gd").offspring),
            (std::vector<std::string>{"1:great great", "2:\xB1\xB5\xBF\xDE\xD7"}));
  std::filesystem::resize_file(DataFile("NEWB2.PRO"),
                               std::filesystem::file_size(DataFile("NEWB2.PRO")) - 20);
  EXPECT_EQ(Lines(Offspring(kBroodmare, "great gd").offspring),
            (std::vector<std::string>{"1:great great"}));
  EXPECT_EQ(Offspring(kInTraining, "\xB1\xB5\xBF\xDE\xD7").status, FamilyStatus::kNoRecord);
}

TEST_F(FamilyTest, AMareWhoIsHerOwnGranddamEndsTheBranch) {
  // "root mare" becomes the daughter of her own daughter "mare b".
  SetNumber(kBroodmare, "root mare", dbformat::kOffDam,
            m_builder.RecordNumberOf(kBroodmare, "mare b"));
  const std::string kids = "sunday son,runner one,runner two,runner three";
  const struct {
    const char* mare;
    int depth;
    std::string tree;
  } cases[] = {
      {"root mare", 2, "mare a{" + kids + "},mare b{root mare*,grand daughter}"},
      {"root mare", 4,
       "mare a{" + kids + "},mare b{root mare*,grand daughter{great gd{great great,"
                          "\xB1\xB5\xBF\xDE\xD7}}}"},
      {"mare b", 3,
       "root mare{mare a{" + kids + "},mare b*},grand daughter{great gd{great great,"
                                    "\xB1\xB5\xBF\xDE\xD7}}"},
  };
  for (const auto& c : cases) {
    const FemaleFamily family = ReadFemaleFamily(m_dirs, Pos(1, c.mare), c.depth);
    ASSERT_EQ(family.status, FamilyStatus::kOk);
    EXPECT_EQ(TreeText(family.offspring), c.tree) << c.mare << " " << c.depth;
  }
  // Her siblings: her daughters, out of the same dam.
  const SiblingList siblings = ReadSiblings(m_dirs, kBroodmare, Pos(1, "root mare"));
  EXPECT_EQ(Lines(siblings.siblings), (std::vector<std::string>{"1:grand daughter"}));
}

TEST_F(FamilyTest, ALineOfTheListBecomesTheShownHorseAndBackReturns) {
  ASSERT_TRUE(Doc().OpenSubject({kStallion, Pos(0, "sunday")}));
  const OffspringList list = Offspring(kStallion, "sunday");
  ASSERT_EQ(list.offspring.size(), 5u);
  const FamilyHorse& foal = list.offspring[1];  // sunday son, a stallion
  ASSERT_TRUE(Doc().MoveToHorse({foal.category, foal.pos}));
  EXPECT_EQ(Doc().Shown().Name(0), foal.name);
  EXPECT_EQ(Doc().Shown().Name(2), foal.dam.name);
  EXPECT_EQ(testing::HistoryPositions(Doc()), (std::vector<uint32_t>{Pos(0, "sunday"), foal.pos}));
  ASSERT_TRUE(Doc().GoBack());
  EXPECT_EQ(Doc().Shown().Name(0), "Sunday");
  EXPECT_EQ(testing::HistoryPositions(Doc()), (std::vector<uint32_t>{Pos(0, "sunday")}));
  // A line whose record is gone, or that names none, changes nothing.
  const uint32_t past = m_builder.RecordCount(kInTraining) * dbformat::kRecordSize;
  for (const PedigreeSubject& gone :
       {PedigreeSubject{kInTraining, past}, PedigreeSubject{kInTraining, 1},
        PedigreeSubject::Planned(Pos(0, "sunday"), Pos(1, "mare a"))}) {
    EXPECT_FALSE(Doc().MoveToHorse(gone));
    EXPECT_EQ(testing::HistoryPositions(Doc()), (std::vector<uint32_t>{Pos(0, "sunday")}));
    EXPECT_EQ(Doc().Shown().Name(0), "Sunday");
  }
  EXPECT_TRUE(m_notifier.m_texts.empty());
}

}  // namespace
}  // namespace zelkova
