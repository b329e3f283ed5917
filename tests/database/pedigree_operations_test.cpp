// The document's operations: open a subject, move to an ancestor, Back, and
// the build of other generations that leaves the chart and history alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "db_test_support.h"

namespace zelkova {
namespace {

// What a chart shows and Back relies on: the arrays and the history.
struct Snapshot {
  std::vector<std::string> names;
  std::vector<uint32_t> positions;
  std::vector<uint8_t> groups;
  int16_t rootCategory;
  int16_t generations;
  std::vector<uint8_t> histCategory;
  std::vector<uint32_t> histPos;
  std::vector<std::string> histName;
  // Compares member by member, so one EXPECT_EQ covers the chart and the history together. Years
  // are not among the members; a test that depends on them has to ask the pedigree itself.
  bool operator==(const Snapshot&) const = default;
};

class PedigreeOperationsTest : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // "foal" (in training): sire "sire", dam "dam"; "dam" by "grandsire".
    // A stallion and a broodmare are both named "twin".
    m_builder.AddHorse(2, "foal", 2020, "sire", "dam");
    // Counted from the foal, the stallion "twin" stands at index 3 and the broodmare "twin" at
    // index 6, so one name is reached through two different files.
    m_builder.AddHorse(0, "sire", 2010, "twin", "");
    m_builder.AddHorse(1, "dam", 2012, "grandsire", "twin");
    m_builder.AddHorse(0, "grandsire", 2000);
    m_builder.AddHorse(0, "twin", 1999);
    m_builder.AddHorse(1, "twin", 1998);
    WriteDatabase();
  }

  // The category picks the file as well as the subject's kind; "twin" alone would not tell which
  // of the two records is meant.
  PedigreeSubject Subject(HorseCategory category, const char* name) const {
    return PedigreeSubject{category, Pos(category, name)};
  }
  // The initializers go by position and must keep the order of Snapshot's members. Names,
  // positions and byte values each occur twice with the same type, once for the chart and once for
  // the history, so a swapped pair would still compile.
  Snapshot Take() const {
    const Pedigree& d = m_pDoc->Shown();
    return Snapshot{testing::Names(d),
                    testing::Positions(d),
                    testing::Groups(d),
                    d.m_nRootCategory,
                    int16_t(d.m_nGenerations),
                    testing::HistoryCategories(*m_pDoc),
                    testing::HistoryPositions(*m_pDoc),
                    testing::HistoryNames(*m_pDoc)};
  }
  std::vector<std::string> HistoryNames() const { return testing::HistoryNames(*m_pDoc); }
  // Points the document at a directory that the fixture does not create, so an operation that has
  // to read records fails and leaves a message with the notifier. Tests also use it as a probe: no
  // message means that no file was asked for.
  void BreakDataDir() { testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strRoot + "/missing"); }
  void RestoreDataDir() { testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strData); }
};

// The sire is opened first so that a history merely added to would hold two names instead of one.
TEST_F(PedigreeOperationsTest, OpenSubjectStartsTheHistoryAgain) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kStallion, "sire")));
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  EXPECT_EQ(HistoryNames(), std::vector<std::string>{"Foal"});
  EXPECT_EQ(Doc().Shown().m_nRootCategory, kInTraining);
  EXPECT_EQ(Doc().Shown().Size(), 63u);  // the chart's five generations
  EXPECT_EQ(Doc().Shown().SubjectName(), "Foal");
}

TEST_F(PedigreeOperationsTest, OpenSubjectBuildsTheGenerationsAsked) {
  const struct {
    int generations;
    // The subject counts as an entry, so the size is 2^(generations + 1) - 1: three generations
    // give 1 + 2 + 4 + 8 = 15.
    size_t entries;
  } cases[] = {{2, 7}, {3, 15}, {7, 255}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal"), c.generations));
    EXPECT_EQ(Doc().Shown().Size(), c.entries) << c.generations;
    EXPECT_EQ(Doc().Shown().m_nGenerations, c.generations);
  }
}

TEST_F(PedigreeOperationsTest, FailedOpensKeepPedigreeAndHistory) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  // This move gives the history a second entry. With only the first horse in it, GoBack would
  // return false for want of an earlier horse, without trying the files.
  ASSERT_TRUE(Doc().MoveToAncestor(1));
  const Snapshot before = Take();
  BreakDataDir();
  Pedigree other;
  EXPECT_FALSE(Doc().OpenSubject(Subject(kBroodmare, "dam")));
  EXPECT_FALSE(Doc().MoveToAncestor(2));
  EXPECT_FALSE(Doc().GoBack());
  EXPECT_FALSE(Doc().BuildPedigree(Subject(kBroodmare, "dam"), 7, &other));
  // A failed build must not leave a half-filled pedigree with the caller.
  EXPECT_FALSE(other.IsBuilt());
  EXPECT_EQ(Take(), before);
  EXPECT_EQ(m_notifier.m_texts.size(), 4u);  // one wrong-directory message each
}

TEST_F(PedigreeOperationsTest, MoveReadsSiresAndDamsFromTheirFiles) {
  // Index 1 (odd) is a sire, index 2 (even) a dam, whatever the subject.
  const struct {
    // The sire of entry i is at 2i + 1 and the dam at 2i + 2: index 3 is the sire's sire (2 * 1 +
    // 1), index 6 the dam's dam (2 * 2 + 2).
    int index;
    HorseCategory category;
    const char* name;
  } cases[] = {{1, kStallion, "Sire"}, {2, kBroodmare, "Dam"}, {3, kStallion, "Twin"},
               {6, kBroodmare, "Twin"}};
  for (const auto& c : cases) {
    // Opened anew for each case, because a move makes the ancestor the new index 0 and the indexes
    // here count from the foal.
    ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
    ASSERT_TRUE(Doc().MoveToAncestor(c.index)) << c.index;
    EXPECT_EQ(Doc().Shown().m_nRootCategory, c.category) << c.index;
    EXPECT_EQ(Doc().Shown().SubjectName(), c.name) << c.index;
    EXPECT_EQ(HistoryNames(), (std::vector<std::string>{"Foal", c.name})) << c.index;
  }
  // The twins differ: the stallion's year is 1999, the broodmare's 1998.
  EXPECT_EQ(Doc().Shown().Year(0), 1998);
}

TEST_F(PedigreeOperationsTest, MoveOutsideTheArraysOpensNothing) {
  EXPECT_FALSE(Doc().MoveToAncestor(1));  // no pedigree yet
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  const Snapshot before = Take();
  // With the directory broken, an index that got past the range check would leave a message, so
  // the empty notifier below shows that the check comes first.
  BreakDataDir();
  // Five generations fill indexes 0 to 62, which makes 63 the first one outside.
  for (int index : {-1, 63, 1000}) EXPECT_FALSE(Doc().MoveToAncestor(index)) << index;
  EXPECT_TRUE(m_notifier.m_texts.empty());
  EXPECT_EQ(Take(), before);
}

TEST_F(PedigreeOperationsTest, BackReturnsAlongTheWayTaken) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  const Snapshot foal = Take();
  ASSERT_TRUE(Doc().MoveToAncestor(2));  // dam
  const Snapshot dam = Take();
  // Index 1 now counts from the dam, so it is her sire; from the foal the same horse stands at
  // index 5.
  ASSERT_TRUE(Doc().MoveToAncestor(1));  // grandsire
  EXPECT_EQ(HistoryNames(), (std::vector<std::string>{"Foal", "Dam", "Grandsire"}));
  // Going back reads the record files again, as its failure with a broken directory shows, so the
  // equal snapshot proves that the rebuilt chart matches the earlier one and that the last history
  // entry is gone.
  ASSERT_TRUE(Doc().GoBack());
  EXPECT_EQ(Take(), dam);
  ASSERT_TRUE(Doc().GoBack());
  EXPECT_EQ(Take(), foal);
  EXPECT_FALSE(Doc().GoBack());  // the first horse cannot be left
  EXPECT_EQ(Take(), foal);
}

TEST_F(PedigreeOperationsTest, OtherGenerationsLeaveChartAndHistory) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  ASSERT_TRUE(Doc().MoveToAncestor(2));
  const Snapshot chart = Take();
  for (int generations : {3, 6, 7, 12}) {
    Pedigree built;
    // The horse built differs from the dam on show, so a build that wrote into the chart or the
    // history would change the snapshot.
    ASSERT_TRUE(Doc().BuildPedigree(Subject(kStallion, "sire"), generations, &built));
    EXPECT_EQ(built.Size(), (size_t(1) << (generations + 1)) - 1) << generations;
    EXPECT_EQ(built.SubjectName(), "Sire") << generations;
    EXPECT_EQ(Take(), chart) << generations;
  }
}

TEST_F(PedigreeOperationsTest, OtherGenerationsWithoutAChartShowNothing) {
  Pedigree built;
  ASSERT_TRUE(Doc().BuildPedigree(Subject(kBroodmare, "dam"), 7, &built));
  EXPECT_EQ(built.SubjectName(), "Dam");
  EXPECT_EQ(built.Size(), 255u);
  EXPECT_TRUE(HistoryNames().empty());
  EXPECT_FALSE(Doc().Shown().IsBuilt());
}

TEST_F(PedigreeOperationsTest, BuiltSubjectIsTheShownHorse) {
  EXPECT_FALSE(Doc().ShownSubject().has_value());
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  ASSERT_TRUE(Doc().MoveToAncestor(2));
  const std::optional<PedigreeSubject> shown = Doc().ShownSubject();
  ASSERT_TRUE(shown.has_value());
  // The category is that of the horse moved to, not of the foal that was opened first.
  EXPECT_EQ(shown->category, kBroodmare);
  EXPECT_EQ(shown->pos, Pos(1, "dam"));
}

TEST_F(PedigreeOperationsTest, HoldsRecordOnlyForWholeRecords) {
  // A position is a byte offset and a record takes 83 bytes, so the last whole record starts at
  // (records - 1) * 83.
  const uint32_t records = uint32_t(std::filesystem::file_size(DataFile("NEWB2.PRO")) / 83);
  const struct {
    uint32_t pos;
    bool whole;
  } cases[] = {{0, true}, {(records - 1) * 83, true}, {records * 83, false}, {0xFFFFFFFFu, false}};
  for (const auto& c : cases)
    EXPECT_EQ(Doc().HoldsRecord({kInTraining, c.pos}), c.whole) << c.pos;
  // One byte less leaves the last record's start inside the file but its end outside, so testing
  // the start alone would not be enough.
  std::filesystem::resize_file(DataFile("NEWB2.PRO"), records * 83 - 1);
  EXPECT_FALSE(Doc().HoldsRecord({kInTraining, (records - 1) * 83}));
  // A position without a whole record is refused silently; only the directory that cannot be used,
  // below, brings a message.
  EXPECT_TRUE(m_notifier.m_texts.empty());
  BreakDataDir();
  EXPECT_FALSE(Doc().HoldsRecord({kInTraining, 0}));
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
}

}  // namespace
}  // namespace zelkova
