// One horse's year and parents for the name dialog, and the order of the
// candidate lines.
#include <gtest/gtest.h>

#include "database/horse_category.h"
#include "db_test_support.h"

namespace zelkova {
namespace {

// Checks that one horse's year and parents' names can be read by category and position without
// disturbing the document. ReadHorseFacts fills a HorseFacts and answers false in silence on
// failure, while FindHorse reports a directory it cannot open through the notifier. The last test
// needs no database and covers the order of candidate lines alone.
class HorseFactsTest : public test::DocTest {
 protected:
  // Galaxy has both parents on record, while runner has neither a year nor a dam, so the cases
  // meet known and absent facts. An absent parent is read back as the text for unregistered.
  void SetUp() override {
    DocTest::SetUp();
    m_builder.AddHorse(0, "galaxy", 2010, "sirius", "\xCA\xC5\xBA");  // dam ﾊﾅｺ
    m_builder.AddHorse(0, "sirius", 1995);
    m_builder.AddHorse(1, "\xCA\xC5\xBA", 1990);
    m_builder.AddHorse(2, "runner", 0, "galaxy", "");
    WriteDatabase();
  }
};

TEST_F(HorseFactsTest, YearAndParentsOfKnownHorses) {
  const struct {
    int category;
    const char* name;
    uint16_t year;
    const char* sire;
    const char* dam;
  } cases[] = {
      {kStallion, "galaxy", 2010, "Sirius", "\xCA\xC5\xBA"},
      {kBroodmare, "\xCA\xC5\xBA", 1990, "\x96\xA2\x93\x6F\x98\x5E", "\x96\xA2\x93\x6F\x98\x5E"},
      {kInTraining, "runner", 0, "Galaxy", "\x96\xA2\x93\x6F\x98\x5E"},  // 未登録
  };
  for (const auto& c : cases) {
    HorseFacts facts;
    ASSERT_TRUE(Doc().ReadHorseFacts(c.category, Pos(c.category, c.name), facts)) << c.name;
    EXPECT_EQ(facts.m_nYear, c.year) << c.name;
    EXPECT_EQ(facts.m_strSire, c.sire) << c.name;
    EXPECT_EQ(facts.m_strDam, c.dam) << c.name;
  }
}

TEST_F(HorseFactsTest, LeavesTheDocumentAsItWasAndShowsNothing) {
  Build(kStallion, Pos(0, "galaxy"), 2);
  const auto names = testing::Names(Doc().Shown());
  const auto history = testing::HistoryPositions(Doc());
  HorseFacts facts;
  EXPECT_TRUE(Doc().ReadHorseFacts(kStallion, Pos(0, "galaxy"), facts));
  EXPECT_EQ(testing::Names(Doc().Shown()), names);
  EXPECT_EQ(testing::HistoryPositions(Doc()), history);
  EXPECT_FALSE(Doc().ReadFailed());
  EXPECT_EQ(m_files.OpenNow(), 0);  // every file closed again
  EXPECT_TRUE(m_notifier.m_texts.empty());
}

TEST_F(HorseFactsTest, FailuresGiveFalseWithoutAMessage) {
  HorseFacts facts;
  // Positions are byte offsets and records lie 83 bytes apart, so this asks for a record far
  // beyond the few written.
  EXPECT_FALSE(Doc().ReadHorseFacts(kStallion, 83u * 1000, facts));  // past the end
  EXPECT_FALSE(Doc().ReadHorseFacts(5, 0, facts));                   // no such category
  EXPECT_FALSE(Doc().ReadFailed());
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strRoot + "/nowhere");
  EXPECT_FALSE(Doc().ReadHorseFacts(kStallion, Pos(0, "galaxy"), facts));
  // The same object went through all three failed calls, so none of them left a partial result in
  // it.
  EXPECT_EQ(facts.m_nYear, 0);
  EXPECT_TRUE(facts.m_strSire.empty());
  EXPECT_TRUE(m_notifier.m_texts.empty());
  EXPECT_EQ(m_notifier.m_nBeeps, 0);
}

TEST_F(HorseFactsTest, LookupSaysWhenItCouldNotOpenTheFiles) {
  CCandidateVector lines;
  // A result of 0 can mean an unknown name or files that did not open; this flag tells the two
  // apart.
  bool opened = false;
  EXPECT_EQ(Doc().FindHorse(kStallion, "galaxy", lines, &opened), Pos(0, "galaxy"));
  EXPECT_TRUE(opened);
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strRoot + "/nowhere");
  EXPECT_EQ(Doc().FindHorse(kStallion, "galaxy", lines, &opened), 0u);
  EXPECT_FALSE(opened);
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);  // the one wrong-directory message
  EXPECT_EQ(&Doc().Notifier(), static_cast<INotifier*>(&m_notifier));
}

TEST(SortCandidateLines, UnsignedBytesAndFoundOrderForEqualLines) {
  std::vector<std::pair<std::string, uint32_t>> lines = {
      {" \x90\xC2\x97\x74", 1},  // 青葉: lead byte 0x90, above every ASCII byte
      {" \xB1", 2},              // ｱ
      {" b", 3},
      {" 1st", 4},
      {" b", 5},
      {" ab", 6},
      {" a", 7},
  };
  SortCandidateLines(lines);
  std::vector<uint32_t> order;
  for (const auto& line : lines) order.push_back(line.second);
  EXPECT_EQ(order, (std::vector<uint32_t>{4, 7, 6, 3, 5, 1, 2}));
}

}  // namespace
}  // namespace zelkova
