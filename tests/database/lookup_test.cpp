// The name lookup over databases made by the builder.
#include <gtest/gtest.h>

#include "database/db_format.h"
#include "db_test_support.h"

namespace zelkova {
namespace {

using Lines = std::vector<std::string>;

const char kUnregistered[] = "\x96\xA2\x93\x6F\x98\x5E";  // 未登録

// Classes are 0 for half-width kana, 1 for 0x41 to 0x7E, 2 for 0x20 to 0x3F and 3 for the other
// bytes tried. The cases sit at the edges: 0x40 and 0x7F touch the letters yet fall to 3.
TEST(CharClassTest, SortsBytesIntoFourClasses) {
  const struct {
    uint8_t b;
    int cls;
  } cases[] = {{0xA1, 0}, {0xB1, 0}, {0xDE, 0}, {0xDF, 0}, {0x41, 1}, {0x61, 1},
               {0x7E, 1}, {0x5B, 1}, {0x20, 2}, {0x2A, 2}, {0x30, 2}, {0x3F, 2},
               {0x00, 3}, {0x1F, 3}, {0x40, 3}, {0x7F, 3}, {0x96, 3}, {0xA0, 3},
               {0xE0, 3}, {0xFF, 3}};
  for (const auto& c : cases) EXPECT_EQ(CPedigreeDoc::CharClass(c.b), c.cls) << int(c.b);
}

// With 1 the last byte of the first half is 'm', and with 0 it is 0xC9. The bytes are compared as
// plain numbers, so 'z' (0x7A) is in the first half under 0.
TEST(InFirstHalfTest, SplitsSectionsAtTheSecondByte) {
  EXPECT_EQ(CPedigreeDoc::InFirstHalf('m', 1), 1);
  EXPECT_EQ(CPedigreeDoc::InFirstHalf('n', 1), 0);
  EXPECT_EQ(CPedigreeDoc::InFirstHalf(' ', 1), 1);
  EXPECT_EQ(CPedigreeDoc::InFirstHalf(0xB1, 1), 0);  // compared as a number
  EXPECT_EQ(CPedigreeDoc::InFirstHalf(0xC9, 0), 1);  // ﾉ
  EXPECT_EQ(CPedigreeDoc::InFirstHalf(0xCA, 0), 0);  // ﾊ
  EXPECT_EQ(CPedigreeDoc::InFirstHalf(0xDE, 0), 0);  // ﾞ
  EXPECT_EQ(CPedigreeDoc::InFirstHalf(0xDF, 0), 0);  // ﾟ
  EXPECT_EQ(CPedigreeDoc::InFirstHalf('z', 0), 1);
}

// The result tells how the first text lies to the second: 0 is the same text, 1 sorts before, 3
// sorts after, and 2 means the first is a beginning of the second once that is padded with blanks.
// "abc d" gives 3 because its 'd' meets a padding blank.
TEST(CompareNamesTest, PadsShorterNamesWithBlanks) {
  EXPECT_EQ(CPedigreeDoc::CompareNames("abc", "abc"), 0);
  EXPECT_EQ(CPedigreeDoc::CompareNames("ab", "abc"), 2);
  EXPECT_EQ(CPedigreeDoc::CompareNames("abc  ", "abc"), 2);
  EXPECT_EQ(CPedigreeDoc::CompareNames("abc d", "abc"), 3);
  EXPECT_EQ(CPedigreeDoc::CompareNames("abd", "abc"), 3);
  EXPECT_EQ(CPedigreeDoc::CompareNames("abc", "abd"), 1);
  EXPECT_EQ(CPedigreeDoc::CompareNames("a", "\xB1"), 1);  // unsigned bytes
}

class LookupTest : public test::DocTest {
 protected:
  // The names go in unsorted ("sea" before "se") while the tests expect sorted walks, so the order
  // must come from the written database. Horses have to be added before WriteDatabase.
  void SetUp() override {
    DocTest::SetUp();
    for (const char* name : {"ra", "sa", "sea", "seab", "sea bird", "se", "sn", "spa", "spb", "sz",
                             "sza", "szz", "tango", "abc", "abd"})
      m_builder.AddHorse(0, name);
    m_builder.AddHorse(0, "\xB6\xB2");          // ｶｲ
    m_builder.AddHorse(0, "\xB6\xDE\xB8");      // ｶﾞｸ
    m_builder.AddHorse(0, "\xB6\xDE\xD8");      // ｶﾞﾘ
    m_builder.AddHorse(0, "\xB6\xCA");          // ｶﾊ
    m_builder.AddHorse(0, "\xB7\xC0");          // ｷﾀ
    m_builder.AddHorse(0, "\x8A\xBF\x8E\x52");  // 漢山
    m_builder.AddHorse(0, "1st");
    m_builder.AddHorse(1, "sea");  // another category: never met
    WriteDatabase();
  }
};

// 'e' lies in the first half, so the walk runs upwards; "sa" and "se" are passed over, and the
// match ends it before "sea bird" and "seab" are reached.
TEST_F(LookupTest, ExactMatchForwardListsNothingAfterIt) {
  EXPECT_EQ(Find(0, "sea"), Pos(0, "sea"));
  EXPECT_EQ(CandidateLines(), Lines{});  // "se" sorts before: passed over
  EXPECT_EQ(Doc().m_nGenerations, 5);
  EXPECT_EQ(Doc().m_strFindName, "sea");
  for (const CBinaryFile& file : Doc().m_filePro) EXPECT_FALSE(file.IsOpen());
  for (const CBinaryFile& file : Doc().m_fileDat) EXPECT_FALSE(file.IsOpen());
}

// 'z' is in the second half, so the walk starts at "szz" and meets "sza" before the match. Both
// are longer names beginning with "sz" and stay listed beside the found position.
TEST_F(LookupTest, ExactMatchBackwardKeepsTheCandidatesMetBeforeIt) {
  EXPECT_EQ(Find(0, "sz"), Pos(0, "sz"));
  EXPECT_EQ(CandidateLines(), (Lines{" Szz", " Sza"}));
  EXPECT_EQ(m_candidates.m_lines[0].second, Pos(0, "szz"));
  EXPECT_EQ(m_candidates.m_lines[1].second, Pos(0, "sza"));
}

// "Sea Bird" comes before "Seab" because the blank (0x20) sorts below 'b'. "tango" sorts after "s"
// and ends the walk.
TEST_F(LookupTest, OneLetterListsItsSectionAndStopsAtTheNext) {
  EXPECT_EQ(Find(0, "s"), 0u);
  EXPECT_EQ(CandidateLines(), (Lines{" Sa", " Se", " Sea", " Sea Bird", " Seab", " Sn", " Spa",
                                     " Spb", " Sz", " Sza", " Szz"}));
}

TEST_F(LookupTest, SecondByteAboveMWalksBackwards) {
  // From the last s-name back: names after "sp" are passed over, "sn"
  // sorts before it and stops the walk.
  EXPECT_EQ(Find(0, "sp"), 0u);
  EXPECT_EQ(CandidateLines(), (Lines{" Spb", " Spa"}));
}

// 0xDE is above 0xC9, so the walk comes down from ｶﾞﾘ and ends at ｶﾊ, which sorts before ｶﾞ. A
// lone ｶ walks upwards instead and stops at ｷﾀ.
TEST_F(LookupTest, SoundMarkWalksBackwardsFromTheKanaSectionEnd) {
  EXPECT_EQ(Find(0, "\xB6\xDE"), 0u);  // ｶﾞ
  EXPECT_EQ(CandidateLines(), (Lines{" \xB6\xDE\xD8", " \xB6\xDE\xB8"}));
  EXPECT_EQ(Find(0, "\xB6\xCA"), Pos(0, "\xB6\xCA"));  // ｶﾊ: from ﾊ on backwards too
  EXPECT_EQ(CandidateLines(), Lines{});
  EXPECT_EQ(Find(0, "\xB6"), 0u);  // ｶ
  EXPECT_EQ(CandidateLines(),
            (Lines{" \xB6\xB2", " \xB6\xCA", " \xB6\xDE\xB8", " \xB6\xDE\xD8"}));
}

TEST_F(LookupTest, ShorterNamesArePaddedWithBlanks) {
  EXPECT_EQ(Find(0, "abc  "), 0u);
  EXPECT_EQ(CandidateLines(), Lines{" Abc"});
  EXPECT_EQ(Find(0, "abc d"), 0u);
  EXPECT_EQ(CandidateLines(), Lines{});
}

// '*' brings up names that begin with neither kana nor a lower-case letter. The lines are sorted
// first because the test does not fix the order of the walk.
TEST_F(LookupTest, StarListsTheOtherNamesButNeverUnregistered) {
  EXPECT_EQ(Find(0, "*"), 0u);
  Lines lines = CandidateLines();
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (Lines{" 1st", " \x8A\xBF\x8E\x52"}));
}

TEST_F(LookupTest, OtherNamesAreFoundExactly) {
  EXPECT_EQ(Find(0, "\x8A\xBF\x8E\x52"), Pos(0, "\x8A\xBF\x8E\x52"));  // 漢山
  EXPECT_EQ(Find(0, "1st"), Pos(0, "1st"));
}

// A name met at position 0 would also return 0, so the list is checked too; the blank put in front
// is the one the candidate lines start with.
TEST_F(LookupTest, UnregisteredIsNeverFound) {
  EXPECT_EQ(Find(0, kUnregistered), 0u);
  for (const auto& line : m_candidates.m_lines) EXPECT_NE(line.first, std::string(" ") + kUnregistered);
}

TEST_F(LookupTest, UnknownTextFindsNothing) {
  EXPECT_EQ(Find(0, "zebra"), 0u);
  EXPECT_EQ(CandidateLines(), Lines{});
  EXPECT_EQ(Find(1, "sa"), 0u);
  EXPECT_EQ(Find(2, "sea"), 0u);
}

TEST_F(LookupTest, SlotlessLatinSignsAreLookedUpAmongOtherNames) {
  // "A" to "Z" and [ \ ] ^ _ ` { | } ~ have no slot: treated like digits.
  for (const char* text : {"S", "[", "~", "`"}) {
    EXPECT_EQ(Find(0, text), 0u) << text;
    Lines lines = CandidateLines();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (Lines{" 1st", " \x8A\xBF\x8E\x52"})) << text;
  }
}

TEST_F(LookupTest, WrongDirectoryGivesOneMessageAndNothing) {
  Doc().m_strDataDir = m_strRoot + "/nowhere";
  EXPECT_EQ(Find(0, "sea"), 0u);
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
  EXPECT_EQ(CandidateLines(), Lines{});
}

class LookupFileSetTest : public test::DocTest {};

TEST_F(LookupFileSetTest, MissingRecordFileGivesOneMessage) {
  m_builder.AddHorse(0, "sea");
  WriteDatabase();
  std::filesystem::remove(DataFile("NEWB0.PRO"));
  EXPECT_EQ(Find(0, "sea"), 0u);
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
  for (const CBinaryFile& file : Doc().m_fileDat) EXPECT_FALSE(file.IsOpen());
}

TEST_F(LookupFileSetTest, MissingIndexFileGivesOneMessage) {
  m_builder.AddHorse(0, "sea");
  WriteDatabase();
  std::filesystem::remove(DataFile("NEWA3.DAT"));
  EXPECT_EQ(Find(0, "sea"), 0u);
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
}

TEST_F(LookupFileSetTest, PositionZeroCannotBeFound) {
  // Record 1 holds a real horse here; its position doubles as "not found".
  std::vector<build::RawRecord> records(2);
  records[0].length = 3;
  records[0].nameField = "abc";
  records[0].prev = records[0].next = 2;
  records[1].length = 3;
  records[1].nameField = "abd";
  records[1].prev = records[1].next = 1;
  ASSERT_TRUE(build::WriteRawRecordFile(DataFile("NEWB0.PRO"), records));
  // Every index entry is 1, so whichever slot the lookup takes leads to record 1.
  ASSERT_TRUE(build::WriteRawIndexFile(DataFile("NEWA3.DAT"), std::vector<uint32_t>(74, 1)));
  // "abc" matches in record 1, whose position is 0; "abd" is reached through the link and has a
  // position that can be told from a miss.
  EXPECT_EQ(Find(0, "abc"), 0u);
  EXPECT_EQ(Find(0, "abd"), 83u);
}

}  // namespace
}  // namespace zelkova
