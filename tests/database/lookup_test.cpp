// The name lookup over databases made by the builder.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/db_format.h"
#include "database/name_order.h"
#include "db_test_support.h"
#include "platform/codec.h"
#include "support/chained_stallions.h"

namespace zelkova {
namespace {

using Lines = std::vector<std::string>;

// This name stands in the chains like a horse's, yet a lookup must neither find nor list it.
const char kUnregistered[] = "\x96\xA2\x93\x6F\x98\x5E";  // 未登録

// The cases take the edges of each range: 0x20 to 0x3F are digits and signs, 0x41 to 0x7E Latin
// and 0xA1 to 0xDF kana. Their neighbours 0x1F, 0x40, 0x7F, 0xA0 and 0xE0 fall to the other names.
TEST(CharClassTest, SortsBytesIntoFourClasses) {
  constexpr NameClass kKana = NameClass::kKana, kLatin = NameClass::kLatin,
                      kDigitSign = NameClass::kDigitSign, kOther = NameClass::kOther;
  const struct {
    uint8_t b;
    NameClass cls;
  } cases[] = {{0xA1, kKana},      {0xB1, kKana},      {0xDE, kKana},  {0xDF, kKana},
               {0x41, kLatin},     {0x61, kLatin},     {0x7E, kLatin}, {0x5B, kLatin},
               {0x20, kDigitSign}, {0x2A, kDigitSign}, {0x30, kDigitSign}, {0x3F, kDigitSign},
               {0x00, kOther},     {0x1F, kOther},     {0x40, kOther}, {0x7F, kOther},
               {0x96, kOther},     {0xA0, kOther},     {0xE0, kOther}, {0xFF, kOther}};
  for (const auto& c : cases) EXPECT_EQ(CharClass(c.b), c.cls) << int(c.b);
}

// The second byte of the text decides the walk: up to 'm', or 0xC9 for kana, it runs forwards from
// the section's start, and above that backwards from its end. A one-letter text is padded with a
// blank and so goes forwards.
TEST(InFirstHalfTest, SplitsSectionsAtTheSecondByte) {
  EXPECT_TRUE(InFirstHalf('m', NameClass::kLatin));
  EXPECT_FALSE(InFirstHalf('n', NameClass::kLatin));
  EXPECT_TRUE(InFirstHalf(' ', NameClass::kLatin));
  EXPECT_FALSE(InFirstHalf(0xB1, NameClass::kLatin));  // compared as a number
  EXPECT_TRUE(InFirstHalf(0xC9, NameClass::kKana));    // ﾉ
  EXPECT_FALSE(InFirstHalf(0xCA, NameClass::kKana));   // ﾊ
  EXPECT_FALSE(InFirstHalf(0xDE, NameClass::kKana));   // ﾞ
  EXPECT_FALSE(InFirstHalf(0xDF, NameClass::kKana));   // ﾟ
  EXPECT_TRUE(InFirstHalf('z', NameClass::kKana));
}

// The result says where the second name stands as seen from the text given first. "abc" is before
// "abd", and "abc" padded to "abc  " is before "abc d". Equality also needs equal lengths, so "abc
// " against "abc" is only kBeginsWith.
TEST(CompareNamesTest, PadsShorterNamesWithBlanks) {
  EXPECT_EQ(CompareNames("abc", "abc"), NameOrder::kEqual);
  EXPECT_EQ(CompareNames("ab", "abc"), NameOrder::kBeginsWith);
  EXPECT_EQ(CompareNames("abc  ", "abc"), NameOrder::kBeginsWith);
  EXPECT_EQ(CompareNames("abc d", "abc"), NameOrder::kBefore);
  EXPECT_EQ(CompareNames("abd", "abc"), NameOrder::kBefore);
  EXPECT_EQ(CompareNames("abc", "abd"), NameOrder::kAfter);
  EXPECT_EQ(CompareNames("a", "\xB1"), NameOrder::kAfter);  // unsigned bytes
}

// Find returns the position of an exact match, or 0, and leaves the names that begin with the text
// as candidate lines in the order the walk met them. The expected lists therefore show the
// direction of the walk as well as its result.
class LookupTest : public test::DocTest {
 protected:
  // The names are added out of order, though the walks below meet them sorted. Ra and tango
  // enclose the s-names, so a walk that left its section would show.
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

// The walk goes forwards and ends on the match, so "sea bird" and "seab" behind it are not
// reached.
TEST_F(LookupTest, ExactMatchForwardListsNothingAfterIt) {
  EXPECT_EQ(Find(0, "sea"), Pos(0, "sea"));
  EXPECT_EQ(CandidateLines(), Lines{});  // "se" sorts before: passed over
  EXPECT_EQ(m_files.OpenNow(), 0);  // every file closed again
}

// 'z' is above 'm', so the walk starts at the section's end: "szz" and "sza" begin with the text
// and are listed before "sz" itself ends it.
TEST_F(LookupTest, ExactMatchBackwardKeepsTheCandidatesMetBeforeIt) {
  EXPECT_EQ(Find(0, "sz"), Pos(0, "sz"));
  EXPECT_EQ(CandidateLines(), (Lines{" Szz", " Sza"}));
  EXPECT_EQ(m_candidates.m_lines[0].second, Pos(0, "szz"));
  EXPECT_EQ(m_candidates.m_lines[1].second, Pos(0, "sza"));
}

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

// Backwards from the end, the first text lists two names and stops at ｶﾊ, which sorts before it.
// The second passes over those two, as they do not begin with it. ｶ alone has a blank as second
// byte and goes forwards.
TEST_F(LookupTest, SoundMarkWalksBackwardsFromTheKanaSectionEnd) {
  EXPECT_EQ(Find(0, "\xB6\xDE"), 0u);  // ｶﾞ
  EXPECT_EQ(CandidateLines(), (Lines{" \xB6\xDE\xD8", " \xB6\xDE\xB8"}));
  EXPECT_EQ(Find(0, "\xB6\xCA"), Pos(0, "\xB6\xCA"));  // ｶﾊ: from ﾊ on backwards too
  EXPECT_EQ(CandidateLines(), Lines{});
  EXPECT_EQ(Find(0, "\xB6"), 0u);  // ｶ
  EXPECT_EQ(CandidateLines(),
            (Lines{" \xB6\xB2", " \xB6\xCA", " \xB6\xDE\xB8", " \xB6\xDE\xD8"}));
}

// The padded name matches "abc  " but is shorter, so it is a candidate and not a find. Against
// "abc d" it sorts before, and "abd" after, so nothing is listed.
TEST_F(LookupTest, ShorterNamesArePaddedWithBlanks) {
  EXPECT_EQ(Find(0, "abc  "), 0u);
  EXPECT_EQ(CandidateLines(), Lines{" Abc"});
  EXPECT_EQ(Find(0, "abc d"), 0u);
  EXPECT_EQ(CandidateLines(), Lines{});
}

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

TEST_F(LookupTest, UnregisteredIsNeverFound) {
  EXPECT_EQ(Find(0, kUnregistered), 0u);
  for (const auto& line : m_candidates.m_lines) EXPECT_NE(line.first, std::string(" ") + kUnregistered);
}

TEST_F(LookupTest, UnknownTextFindsNothing) {
  EXPECT_EQ(Find(0, "zebra"), 0u);
  EXPECT_EQ(CandidateLines(), Lines{});
  // "sa" exists among the stallions only; a lookup stays within the category it is given.
  EXPECT_EQ(Find(1, "sa"), 0u);
  EXPECT_EQ(Find(2, "sea"), 0u);
}

// Names are stored in lower case, so a capital "S" does not reach the s-names and gives the same
// list as "*".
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
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strDataDir, m_strRoot + "/nowhere");
  EXPECT_EQ(Find(0, "sea"), 0u);
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
  EXPECT_EQ(CandidateLines(), Lines{});
}

// 未登録 first, between and last among the other names: OK's walk lists
// every other name up to 未登録 as it stands, and after it the names that
// begin with the text (for "*" all), finding no exact name there.
class UnregisteredAmongOtherNamesTest : public test::DocTest {
 protected:
  const std::string kTokyo = Utf8ToSjis("東京"), kTokai = Utf8ToSjis("東海"),
                    kKin = Utf8ToSjis("金色"), kEast = Utf8ToSjis("東");
  // The two Latin names stay in front, so the offset of 2 makes 0 stand before "1st" and 4 after
  // the last name.
  std::vector<std::string> Chain(int unregisteredAt) const {
    std::vector<std::string> chain = {"sea", "seab", "1st", kTokyo, kTokai, kKin};
    chain.insert(chain.begin() + 2 + unregisteredAt, kUnregistered);
    return chain;
  }
  // The candidate lines of Find, without their blank, and `names`, sorted.
  Lines Listed() const {
    Lines lines;
    for (const auto& line : CandidateLines()) lines.push_back(line.substr(1));
    return Sorted(lines);
  }
  static Lines Sorted(Lines names) {
    std::sort(names.begin(), names.end());
    return names;
  }
};

// With 未登録 at 2, "1st" and 東京 come before it and are listed whatever the text. Behind it 東海 is
// listed for 東 because it begins with it, and 金色 for its own name, but only as a candidate.
TEST_F(UnregisteredAmongOtherNamesTest, OkListsUpToItAndTheBeginningsAfterIt) {
  const struct {
    int at;  // where 未登録 stands among the four other names
    Lines east, kin;
    // True only where 金色 stands before 未登録, since an exact name behind it is not recognised.
    bool kinFound;
  } cases[] = {
      {0, {kTokyo, kTokai}, {kKin}, false},
      {2, {"1st", kTokyo, kTokai}, {"1st", kTokyo, kKin}, false},
      {4, {"1st", kTokyo, kTokai, kKin}, {"1st", kTokyo, kTokai}, true},  // as the builder writes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    const auto pos = testing::WriteChainedStallions(m_strData, Chain(c.at));
    ASSERT_FALSE(pos.empty());
    EXPECT_EQ(Find(0, "*"), 0u);
    EXPECT_EQ(Listed(), Sorted({"1st", kTokyo, kTokai, kKin}));
    EXPECT_EQ(Find(0, kEast), 0u);
    EXPECT_EQ(Listed(), Sorted(c.east));
    EXPECT_EQ(Find(0, kKin), c.kinFound ? pos.at(kKin) : 0u);
    EXPECT_EQ(Listed(), Sorted(c.kin));
    EXPECT_EQ(Find(0, "sea"), pos.at("sea"));
    EXPECT_EQ(m_files.OpenNow(), 0);
  }
}

// An empty fixture, so that each test can write its own files and then remove or replace one.
class LookupFileSetTest : public test::DocTest {};

TEST_F(LookupFileSetTest, MissingRecordFileGivesOneMessage) {
  m_builder.AddHorse(0, "sea");
  WriteDatabase();
  std::filesystem::remove(DataFile("NEWB0.PRO"));
  EXPECT_EQ(Find(0, "sea"), 0u);
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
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
  // The two records form a ring. Links count records from 1, while positions are byte offsets from
  // 0, so record 1 is at 0 and record 2 at 83.
  records[0].prev = records[0].next = 2;
  records[1].length = 3;
  records[1].nameField = "abd";
  records[1].prev = records[1].next = 1;
  ASSERT_TRUE(build::WriteRawRecordFile(DataFile("NEWB0.PRO"), records));
  // Each index entry holds 1, so the walk starts at record 1 whichever entry the text selects.
  ASSERT_TRUE(build::WriteRawIndexFile(DataFile("NEWA3.DAT"), std::vector<uint32_t>(74, 1)));
  EXPECT_EQ(Find(0, "abc"), 0u);
  EXPECT_EQ(Find(0, "abd"), 83u);
}

}  // namespace
}  // namespace zelkova
