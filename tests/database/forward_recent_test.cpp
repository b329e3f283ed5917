// The way forward after Back, planned matings among the document's
// operations, and the recent horses opened again or found stale.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/horse_category.h"
#include "database/recent_subjects.h"
#include "db_test_support.h"
#include "settings/recent_horses.h"

namespace zelkova {
namespace {

// Drives the pedigree document over a small family written to disk and checks how Back, Forward
// and the recent horses change what is shown. Opening a subject starts a history and moves add to
// it; Back takes the last step off and keeps it for Forward until a new move discards it. A
// planned mating passes through the same operations as a recorded horse. Failures come from a
// missing directory or a replaced database, and must leave chart and history as they were. This
// constant joins the parents' names in a planned foal's displayed name.
constexpr char kTimes[] = "\x81\x7E";  // ×

class ForwardRecentTest : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // "foal" (in training) by "sire" out of "dam"; "dam" by "grandsire".
    m_builder.AddHorse(2, "foal", 2020, "sire", "dam");
    // A parent may be named before it is added, as the foal above does with this sire. Grandsire
    // is the sire of both parents, which gives the inbreeding checked for the planned foal.
    m_builder.AddHorse(0, "sire", 2010, "grandsire", "");
    m_builder.AddHorse(1, "dam", 2012, "grandsire", "");
    m_builder.AddHorse(0, "grandsire", 2000);
    m_builder.AddHorse(0, "other", 2001);
    WriteDatabase();
  }
  PedigreeSubject Subject(HorseCategory category, const char* name) const {
    return PedigreeSubject{category, Pos(category, name)};
  }
  PedigreeSubject Pair() const {
    return PedigreeSubject::Planned(Pos(kStallion, "sire"), Pos(kBroodmare, "dam"));
  }
  std::vector<std::string> History() const { return testing::HistoryNames(Doc()); }
  // The const helpers need a const view of the document. Declaring it hides the base fixture's
  // Doc, so the using line brings that one back for the tests that change the document.
  const CPedigreeDoc& Doc() const { return *m_pDoc; }
  using DocTest::Doc;
  std::string Shown() const { return Doc().Shown().SubjectName(); }
};

TEST_F(ForwardRecentTest, ForwardWalksAgainTheWayBackWalked) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  // Slots count from 0 for the horse shown, generation by generation, with the sire of slot n at
  // 2n+1 and the dam at 2n+2. They are numbered afresh from the new subject after each move.
  ASSERT_TRUE(Doc().MoveToAncestor(2));  // dam
  ASSERT_TRUE(Doc().MoveToAncestor(1));  // grandsire
  EXPECT_FALSE(Doc().CanGoForward());
  // At the newest step Forward gives false and leaves the chart alone, so the two Backs below
  // start from grandsire.
  EXPECT_FALSE(Doc().GoForward());
  ASSERT_TRUE(Doc().GoBack());
  ASSERT_TRUE(Doc().GoBack());
  EXPECT_EQ(Shown(), "Foal");
  ASSERT_TRUE(Doc().CanGoForward());
  ASSERT_TRUE(Doc().GoForward());
  EXPECT_EQ(Shown(), "Dam");
  ASSERT_TRUE(Doc().GoForward());
  EXPECT_EQ(Shown(), "Grandsire");
  EXPECT_EQ(History(), (std::vector<std::string>{"Foal", "Dam", "Grandsire"}));
  EXPECT_FALSE(Doc().CanGoForward());
  // Back walks the same way again after Forward.
  ASSERT_TRUE(Doc().GoBack());
  EXPECT_EQ(Shown(), "Dam");
}

TEST_F(ForwardRecentTest, ANewMoveClearsTheWayForward) {
  const struct {
    const char* what;
    bool open;  // a new horse opened, or a move to an ancestor
  } cases[] = {{"move", false}, {"open", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
    ASSERT_TRUE(Doc().MoveToAncestor(1));
    ASSERT_TRUE(Doc().GoBack());
    ASSERT_TRUE(Doc().CanGoForward());
    // The step waiting ahead leads to the sire, slot 1. Going to the dam or opening another horse
    // leaves that path, so the step must be dropped.
    ASSERT_TRUE(c.open ? Doc().OpenSubject(Subject(kStallion, "other")) : Doc().MoveToAncestor(2));
    EXPECT_FALSE(Doc().CanGoForward());
    EXPECT_FALSE(Doc().GoForward());
  }
}

TEST_F(ForwardRecentTest, ScopedBuildsKeepTheWayForward) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  ASSERT_TRUE(Doc().MoveToAncestor(1));
  ASSERT_TRUE(Doc().GoBack());
  Pedigree six;
  // The tree goes into the caller's object and does not count as a move, so the step to the sire
  // is still waiting.
  ASSERT_TRUE(Doc().BuildPedigree(*Doc().ShownSubject(), 6, &six));
  ASSERT_TRUE(Doc().GoForward());
  EXPECT_EQ(Shown(), "Sire");
}

// The chart of another depth: every way of showing a horse builds the
// generations it is given, and showing the horse again at another depth
// keeps the history and the way forward.
TEST_F(ForwardRecentTest, EveryWayOfShowingBuildsTheDepthAsked) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal"), 9));
  EXPECT_EQ(Doc().Shown().m_nGenerations, 9);
  // With the subject as generation 0, n generations fill 2^(n+1) - 1 slots: 1023 for 9, 127 for 6
  // and 63 for 5.
  EXPECT_EQ(Doc().Shown().Size(), 1023u);
  ASSERT_TRUE(Doc().MoveToAncestor(2, 8));
  EXPECT_EQ(Doc().Shown().m_nGenerations, 8);
  ASSERT_TRUE(Doc().MoveToHorse(Subject(kStallion, "sire"), 7));
  EXPECT_EQ(Doc().Shown().m_nGenerations, 7);
  ASSERT_TRUE(Doc().GoBack(6));
  EXPECT_EQ(Shown(), "Dam");
  EXPECT_EQ(Doc().Shown().m_nGenerations, 6);
  ASSERT_TRUE(Doc().ShowGenerations(9));
  EXPECT_EQ(Shown(), "Dam");
  EXPECT_EQ(Doc().Shown().m_nGenerations, 9);
  EXPECT_EQ(History(), (std::vector<std::string>{"Foal", "Dam"}));
  ASSERT_TRUE(Doc().CanGoForward());
  ASSERT_TRUE(Doc().GoForward(5));
  EXPECT_EQ(Shown(), "Sire");
  EXPECT_EQ(Doc().Shown().Size(), 63u);
  ASSERT_TRUE(Doc().GoBack());
  // The dam was last shown with 9 generations, so a history step does not bring back its earlier
  // depth.
  EXPECT_EQ(Doc().Shown().m_nGenerations, 5);  // the chart's five unless told otherwise
}

TEST_F(ForwardRecentTest, ShowingAgainNeedsAHorseAndTheFiles) {
  EXPECT_FALSE(Doc().ShowGenerations(7));  // nothing shown yet
  EXPECT_TRUE(m_notifier.m_texts.empty());
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  // Only the document's path changes and the files stay on disk, so a test can make reads fail and
  // later put the path back.
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strRoot + "/missing");
  EXPECT_FALSE(Doc().ShowGenerations(7));
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
  EXPECT_EQ(Doc().Shown().m_nGenerations, 5);
  EXPECT_EQ(History(), std::vector<std::string>{"Foal"});
}

TEST_F(ForwardRecentTest, FailedForwardKeepsEverything) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  ASSERT_TRUE(Doc().MoveToAncestor(1));
  ASSERT_TRUE(Doc().GoBack());
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strRoot + "/missing");
  EXPECT_FALSE(Doc().GoForward());
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
  // The failed step is neither added to the history nor lost from the way forward: the same call
  // succeeds below once the directory is back.
  EXPECT_EQ(History(), std::vector<std::string>{"Foal"});
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strData);
  ASSERT_TRUE(Doc().GoForward());
  EXPECT_EQ(Shown(), "Sire");
}

TEST_F(ForwardRecentTest, BackFromAnAncestorReturnsToThePlannedFoal) {
  ASSERT_TRUE(Doc().OpenSubject(Pair()));
  const std::string foal = std::string("Sire") + kTimes + "Dam";
  EXPECT_EQ(Shown(), foal);
  EXPECT_TRUE(Doc().Shown().IsPlanned());
  ASSERT_TRUE(Doc().MoveToAncestor(5));  // the mare's sire, grandsire
  EXPECT_EQ(Shown(), "Grandsire");
  EXPECT_FALSE(Doc().Shown().IsPlanned());
  ASSERT_TRUE(Doc().GoBack());
  EXPECT_EQ(Shown(), foal);
  EXPECT_TRUE(Doc().Shown().IsPlanned());
  EXPECT_TRUE(*Doc().ShownSubject() == Pair());
  // Grandsire is both parents' sire: 2X2.
  EXPECT_EQ(Doc().Shown().DupGroup(3), 1);
  // Slots 3 and 5 are the sire's sire and the dam's sire; a shared group number marks them as one
  // horse.
  EXPECT_EQ(Doc().Shown().DupGroup(5), 1);
  ASSERT_TRUE(Doc().GoForward());
  EXPECT_EQ(Shown(), "Grandsire");
}

TEST_F(ForwardRecentTest, ScopedBuildOfAPlannedFoalRestoresIt) {
  ASSERT_TRUE(Doc().OpenSubject(Pair()));
  Pedigree six;
  ASSERT_TRUE(Doc().BuildPedigree(Pair(), 6, &six));
  const std::vector<std::string> names6 = testing::Names(six);
  EXPECT_EQ(names6.size(), 127u);
  EXPECT_EQ(names6[0], std::string("Sire") + kTimes + "Dam");
  EXPECT_EQ(Doc().Shown().Size(), 63u);
  EXPECT_TRUE(Doc().Shown().IsPlanned());
  EXPECT_EQ(History().size(), 1u);
}

TEST_F(ForwardRecentTest, RecentHorsesOpenAgainNewestFirst) {
  ASSERT_TRUE(Doc().OpenSubject(Subject(kInTraining, "foal")));
  ASSERT_TRUE(Doc().RememberSubject(Subject(kInTraining, "foal")));
  ASSERT_TRUE(Doc().OpenSubject(Pair()));
  ASSERT_TRUE(Doc().RememberSubject(Pair()));
  // Remembering a horse already listed moves it to the front instead of adding a third entry.
  ASSERT_TRUE(Doc().RememberSubject(Subject(kInTraining, "foal")));
  // A profile read again, as after a restart.
  CProfile again(m_pProfile->Path());
  const std::vector<RecentHorse> horses = ReadRecentHorses(again);
  ASSERT_EQ(horses.size(), 2u);
  EXPECT_EQ(RecentHorseText(horses[0]), "Foal");
  EXPECT_EQ(RecentHorseText(horses[1]), std::string("Sire") + kTimes + "Dam");
  // The entry holds the names as the database stores them, in lower case; RecentHorseText turns
  // them into the displayed form.
  EXPECT_EQ(horses[1].name, "sire");
  EXPECT_EQ(horses[1].damName, "dam");

  EXPECT_EQ(Doc().OpenRecentHorse(horses[1]), CPedigreeDoc::RecentResult::kOpened);
  EXPECT_TRUE(Doc().Shown().IsPlanned());
  EXPECT_EQ(History().size(), 1u);
  // Opening an entry also moves it to the front, ahead of the foal that led the list above.
  EXPECT_EQ(RecentHorseText(ReadRecentHorses(again)[0]), std::string("Sire") + kTimes + "Dam");
}

TEST_F(ForwardRecentTest, StaleEntryIsRemovedAndNothingElseChanges) {
  ASSERT_TRUE(Doc().RememberSubject(Subject(kInTraining, "foal")));
  ASSERT_TRUE(Doc().RememberSubject(Pair()));
  ASSERT_TRUE(Doc().OpenSubject(Subject(kStallion, "other")));
  const std::vector<std::string> history = History();
  const std::vector<std::string> names = testing::Names(Doc().Shown());
  // The database is replaced: the dam's position now holds another mare
  // and the foal's position is past the end of the file.
  std::filesystem::remove_all(m_strData);
  std::filesystem::create_directory(m_strData);
  // A fresh builder drops the old horses. None in training is added again, while a sire of the
  // same name is, so the pair goes stale through its mare alone.
  m_builder = build::CDatabaseBuilder();
  m_builder.AddHorse(1, "another", 2000);
  m_builder.AddHorse(1, "dam", 2001);
  m_builder.AddHorse(0, "sire", 2001);
  m_builder.AddHorse(0, "other", 2001);
  WriteDatabase();
  // The list is read once, before the loop, while each stale result takes its entry out of the
  // profile.
  for (const RecentHorse& horse : ReadRecentHorses(*m_pProfile)) {
    SCOPED_TRACE(horse.name);
    EXPECT_EQ(Doc().OpenRecentHorse(horse), CPedigreeDoc::RecentResult::kStale);
  }
  EXPECT_TRUE(ReadRecentHorses(*m_pProfile).empty());
  EXPECT_EQ(History(), history);
  EXPECT_EQ(testing::Names(Doc().Shown()), names);
  EXPECT_TRUE(m_notifier.m_texts.empty());
}

TEST_F(ForwardRecentTest, RecentHorseWithoutTheFilesFailsAndStays) {
  ASSERT_TRUE(Doc().RememberSubject(Subject(kInTraining, "foal")));
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strRoot + "/missing");
  const RecentHorse horse = ReadRecentHorses(*m_pProfile).at(0);
  // Files that cannot be opened say nothing about whether the entry still fits, so the result
  // differs from kStale, the user gets a message and the entry is kept.
  EXPECT_EQ(Doc().OpenRecentHorse(horse), CPedigreeDoc::RecentResult::kFailed);
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
  EXPECT_EQ(ReadRecentHorses(*m_pProfile).size(), 1u);
}

}  // namespace
}  // namespace zelkova
