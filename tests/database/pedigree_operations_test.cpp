// The document's operations: open a subject, move to an ancestor, Back, and
// the build of other generations that puts the chart and history back.
#include <gtest/gtest.h>

#include <filesystem>

#include "db_test_support.h"

namespace zelkova {
namespace {

// What a chart shows and Back relies on: the arrays and the history.
struct Snapshot {
  // The vectors are copies of the document's arrays, so a later build cannot change a snapshot
  // already taken.
  std::vector<std::string> names;
  std::vector<uint32_t> positions;
  std::vector<uint8_t> groups;
  int16_t rootCategory;
  int16_t generations;
  // The three history vectors run in parallel: entry i of each describes the same step, the last
  // one being the horse now shown.
  std::vector<uint8_t> histCategory;
  std::vector<uint32_t> histPos;
  std::vector<std::string> histName;
  // Memberwise comparison: one differing name, position, group or history entry makes two
  // snapshots unequal, and so does a different generation count.
  bool operator==(const Snapshot&) const = default;
};

class PedigreeOperationsTest : public test::DocTest {
 protected:
  // Parents are named before their own records are added, and the later AddHorse supplies the
  // year. Positions exist for Pos to look up once WriteDatabase has run, so every horse must be
  // added before it.
  void SetUp() override {
    DocTest::SetUp();
    // "foal" (in training): sire "sire", dam "dam"; "dam" by "grandsire".
    // A stallion and a broodmare are both named "twin".
    m_builder.AddHorse(2, "foal", 2020, "sire", "dam");
    m_builder.AddHorse(0, "sire", 2010, "twin", "");
    m_builder.AddHorse(1, "dam", 2012, "grandsire", "twin");
    m_builder.AddHorse(0, "grandsire", 2000);
    m_builder.AddHorse(0, "twin", 1999);
    m_builder.AddHorse(1, "twin", 1998);
    WriteDatabase();
  }

  // The category is part of the lookup because a name alone is ambiguous here: "twin" is found in
  // two categories.
  PedigreeSubject Subject(HorseCategory category, const char* name) const {
    return PedigreeSubject{category, Pos(category, name)};
  }
  Snapshot Take() const {
    const PedigreeData& d = m_pDoc->Pedigree();
    return Snapshot{d.m_aName,         d.m_aPos,         d.m_aDupGroup, d.m_nRootCategory,
                    d.m_nGenerations,  d.m_aHistCategory, d.m_aHistPos, d.m_aHistName};
  }
  std::vector<std::string> HistoryNames() const { return m_pDoc->Pedigree().m_aHistName; }
  // Only the path changes. The files and the arrays already built stay as they are, so just the
  // operations that have to open files fail.
  void BreakDataDir() { Doc().m_strDataDir = m_strRoot + "/missing"; }
  void RestoreDataDir() { Doc().m_strDataDir = m_strData; }
};

TEST_F(PedigreeOperationsTest, OpenSubjectStartsTheHistoryAgain) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kStallion, "sire")));
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  // The entry for "sire" is gone, not merely followed by the new one. The stored "foal" is shown
  // with a capital.
  EXPECT_EQ(HistoryNames(), std::vector<std::string>{"Foal"});
  EXPECT_EQ(Doc().Pedigree().m_nRootCategory, kInTraining);
  EXPECT_EQ(Doc().Pedigree().m_aName.size(), 63u);  // the chart's five generations
  EXPECT_EQ(Doc().Pedigree().SubjectName(), "Foal");
}

TEST_F(PedigreeOperationsTest, OpenSubjectBuildsTheGenerationsAsked) {
  const struct {
    int generations;
    // The subject and g full generations make 2^(g+1) - 1 entries: for g = 2, 1 + 2 + 4 = 7.
    size_t entries;
  } cases[] = {{2, 7}, {3, 15}, {7, 255}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal"), c.generations));
    EXPECT_EQ(Doc().Pedigree().m_aName.size(), c.entries) << c.generations;
    EXPECT_EQ(Doc().Pedigree().m_nGenerations, c.generations);
  }
}

TEST_F(PedigreeOperationsTest, FailedOpensKeepPedigreeAndHistory) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  // The move gives the history a second entry. Without it GoBack would fail for want of a horse to
  // return to, and the missing directory would go untested.
  ASSERT_TRUE(Doc().MoveToAncestor(1));
  const Snapshot before = Take();
  BreakDataDir();
  bool used = false;
  EXPECT_FALSE(Doc().OpenSubject(Subject(kBroodmare, "dam")));
  EXPECT_FALSE(Doc().MoveToAncestor(2));
  EXPECT_FALSE(Doc().GoBack());
  EXPECT_FALSE(Doc().BuildAndRestore(Subject(kBroodmare, "dam"), 7, [&used] { used = true; }));
  EXPECT_FALSE(used);
  EXPECT_EQ(Take(), before);
  EXPECT_EQ(m_notifier.m_texts.size(), 4u);  // one wrong-directory message each
}

TEST_F(PedigreeOperationsTest, MoveReadsSiresAndDamsFromTheirFiles) {
  // Index 1 (odd) is a sire, index 2 (even) a dam, whatever the subject.
  const struct {
    int index;
    HorseCategory category;
    const char* name;
  } cases[] = {{1, kStallion, "Sire"}, {2, kBroodmare, "Dam"}, {3, kStallion, "Twin"},
               {6, kBroodmare, "Twin"}};
  for (const auto& c : cases) {
    // Indexes count from the horse shown, so each case must start from the foal again. Entry i has
    // its sire at 2i + 1 and its dam at 2i + 2: 3 is the sire's sire, 6 the dam's dam.
    ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
    ASSERT_TRUE(Doc().MoveToAncestor(c.index)) << c.index;
    EXPECT_EQ(Doc().Pedigree().m_nRootCategory, c.category) << c.index;
    EXPECT_EQ(Doc().Pedigree().SubjectName(), c.name) << c.index;
    EXPECT_EQ(HistoryNames(), (std::vector<std::string>{"Foal", c.name})) << c.index;
  }
  // The twins differ: the stallion's year is 1999, the broodmare's 1998.
  EXPECT_EQ(Doc().Pedigree().m_aYear[0], 1998);
}

TEST_F(PedigreeOperationsTest, MoveOutsideTheArraysOpensNothing) {
  EXPECT_FALSE(Doc().MoveToAncestor(1));  // no pedigree yet
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  const Snapshot before = Take();
  // With the directory broken, an attempt to open files would leave a message. The empty list
  // below thus shows that the index is refused first. 63 is the first index past the chart's 0 to
  // 62.
  BreakDataDir();
  for (int index : {-1, 63, 1000}) EXPECT_FALSE(Doc().MoveToAncestor(index)) << index;
  EXPECT_TRUE(m_notifier.m_texts.empty());
  EXPECT_EQ(Take(), before);
}

TEST_F(PedigreeOperationsTest, BackReturnsAlongTheWayTaken) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  const Snapshot foal = Take();
  ASSERT_TRUE(Doc().MoveToAncestor(2));  // dam
  const Snapshot dam = Take();
  // Index 1 is now the dam's sire, the horse that stood at index 5 in the foal's chart.
  ASSERT_TRUE(Doc().MoveToAncestor(1));  // grandsire
  EXPECT_EQ(HistoryNames(), (std::vector<std::string>{"Foal", "Dam", "Grandsire"}));
  // Back drops the last history entry as well as rebuilding the chart: the snapshot it must equal
  // holds just "Foal" and "Dam".
  ASSERT_TRUE(Doc().GoBack());
  EXPECT_EQ(Take(), dam);
  ASSERT_TRUE(Doc().GoBack());
  EXPECT_EQ(Take(), foal);
  EXPECT_FALSE(Doc().GoBack());  // the first horse cannot be left
  EXPECT_EQ(Take(), foal);
}

TEST_F(PedigreeOperationsTest, OtherGenerationsPutChartAndHistoryBack) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  ASSERT_TRUE(Doc().MoveToAncestor(2));
  const Snapshot chart = Take();
  for (int generations : {3, 6, 7}) {
    // Both start out empty, so a callback that never ran would fail the checks below.
    size_t seen = 0;
    std::string subject;
    // The callback runs while the other pedigree is in place, the one moment to read it: once the
    // call returns, the arrays hold the dam's chart again.
    ASSERT_TRUE(Doc().BuildAndRestore(Subject(kStallion, "sire"), generations, [&] {
      seen = Doc().Pedigree().m_aName.size();
      subject = Doc().Pedigree().SubjectName();
    }));
    EXPECT_EQ(seen, (size_t(1) << (generations + 1)) - 1) << generations;
    EXPECT_EQ(subject, "Sire") << generations;
    EXPECT_EQ(Take(), chart) << generations;
  }
}

TEST_F(PedigreeOperationsTest, OtherGenerationsWithoutAChartKeepTheirPedigree) {
  // With no chart to put back, the built arrays stay and no history entry is made. A null callback
  // is accepted. Afterwards the arrays hold seven generations while m_nGenerations is back at the
  // chart's value, so the array size cannot be derived from it.
  ASSERT_TRUE(Doc().BuildAndRestore(Subject(kBroodmare, "dam"), 7, nullptr));
  EXPECT_TRUE(HistoryNames().empty());
  EXPECT_EQ(Doc().Pedigree().SubjectName(), "Dam");
  EXPECT_EQ(Doc().Pedigree().m_aName.size(), 255u);
  EXPECT_EQ(Doc().Pedigree().m_nGenerations, kChartGenerations);  // the next build's
}

TEST_F(PedigreeOperationsTest, BuiltSubjectIsTheShownHorse) {
  EXPECT_FALSE(Doc().BuiltSubject().has_value());
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  ASSERT_TRUE(Doc().MoveToAncestor(2));
  const std::optional<PedigreeSubject> shown = Doc().BuiltSubject();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->category, kBroodmare);
  EXPECT_EQ(shown->pos, Pos(1, "dam"));
}

TEST_F(PedigreeOperationsTest, HoldsRecordOnlyForWholeRecords) {
  // Positions are byte offsets and a record takes 83 bytes, so with n records the last starts at
  // (n - 1) * 83 and n * 83 is the end of the file.
  const uint32_t records = uint32_t(std::filesystem::file_size(DataFile("NEWB2.PRO")) / 83);
  const struct {
    // The largest value guards against overflow: 0xFFFFFFFF + 83 wraps to 82 in 32 bits, which
    // would seem to lie inside the file.
    uint32_t pos;
    bool whole;
  } cases[] = {{0, true}, {(records - 1) * 83, true}, {records * 83, false}, {0xFFFFFFFFu, false}};
  for (const auto& c : cases)
    EXPECT_EQ(Doc().HoldsRecord({kInTraining, c.pos}), c.whole) << c.pos;
  // One byte less leaves the last record with 82 of its 83 bytes, so its start is still inside the
  // file but the record is not whole.
  std::filesystem::resize_file(DataFile("NEWB2.PRO"), records * 83 - 1);
  EXPECT_FALSE(Doc().HoldsRecord({kInTraining, (records - 1) * 83}));
  // A position that holds no whole record is a plain false without a message; only the missing
  // directory below is reported.
  EXPECT_TRUE(m_notifier.m_texts.empty());
  BreakDataDir();
  EXPECT_FALSE(Doc().HoldsRecord({kInTraining, 0}));
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
}

}  // namespace
}  // namespace zelkova
