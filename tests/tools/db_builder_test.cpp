/*
 * Adds horses to a database builder, writes the database into a fresh temporary directory, and
 * reads the raw files back to compare fields, links and index slots with hand-worked values. The
 * order is the same throughout: add horses, call Write, then ask the builder for record numbers
 * and open the files with the reader, since records are laid out only by a Write that succeeds.
 * Faulty names are therefore expected to surface as a refused Write with a message, not at the
 * time they are added. One last test leaves the builder out and checks the raw writers, which put
 * down whatever they are given.
 */
#include "dbbuild/db_builder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "db_reader.h"

namespace zelkova::build {
namespace {

using testing::CBuiltFiles;
using testing::ReadWholeFile;

// Names are Shift_JIS bytes. Half-width katakana take one byte each and the voicing mark is a byte
// of its own, so "ｶﾞﾗ" is B6 DE D7 and sorts after "ｶﾗ" (B6 D7), because DE is above D7.
const std::string kUnreg = "\x96\xA2\x93\x6F\x98\x5E";  // 未登録
const std::string kKanji = "\x8A\xBF\x96\xBC";           // 漢名
const std::string kAi = "\xB1\xB2";                      // ｱｲ
const std::string kKa = "\xB6";                          // ｶ
const std::string kGara = "\xB6\xDE\xD7";                // ｶﾞﾗ
const std::string kKara = "\xB6\xD7";                    // ｶﾗ
const std::string kN = "\xDD";                           // ﾝ

class DbBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "dbbuilder-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer. A failure
    // here ends SetUp and gtest skips the test body.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    m_dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // Names along the chain, starting at the chain's first record.
  std::vector<std::string> ChainNames(int category) const {
    // Reads the files from disk on each call, so it shows the state left by the latest Write.
    CBuiltFiles f(m_dir, category);
    std::vector<std::string> names;
    for (uint32_t n : f.Chain()) names.push_back(f.Name(n));
    return names;
  }

  std::string m_dir;
  CDatabaseBuilder m_builder;
};

TEST_F(DbBuilderTest, ChainRunsLatinThenKatakanaThenOtherNamesThenUnregistered) {
  // Added out of order on purpose. The literals are wrapped in std::string because the braced list
  // must have a single element type.
  for (std::string name : {kKanji, std::string("zeta"), kN, std::string("abc d"), kGara,
                           std::string("1st"), std::string("abc"), kKara, std::string("a"), kKa,
                           std::string("ab"), kAi, std::string("abc\x01")})
    m_builder.AddHorse(2, name);
  ASSERT_TRUE(m_builder.Write(m_dir));
  // Blank padding: "abc\x01" < "abc" (= "abc  ") < "abc d"; "ｶ" < "ｶﾗ" < "ｶﾞﾗ" by bytes.
  std::vector<std::string> expected = {"a", "ab", "abc\x01", "abc", "abc d", "zeta", kAi, kKa,
                                       kKara, kGara, kN, "1st", kKanji, kUnreg};
  EXPECT_EQ(ChainNames(2), expected);
  // 13 names were added; the 14th record is "未登録", which the builder supplies itself.
  EXPECT_EQ(m_builder.RecordCount(2), expected.size());
}

TEST_F(DbBuilderTest, LinksAreCircularAndPrevInvertsNext) {
  m_builder.AddHorse(0, "bravo");
  m_builder.AddHorse(0, "alpha");
  m_builder.AddHorse(0, kAi);
  ASSERT_TRUE(m_builder.Write(m_dir));
  CBuiltFiles f(m_dir, 0);
  std::vector<uint32_t> chain = f.Chain();
  // Chain() stops when it is back at its start, at an invalid number, or after RecordCount() + 1
  // steps. An equal length alone doesn't prove that the ring closes, hence the check of both ends
  // below.
  ASSERT_EQ(chain.size(), f.RecordCount());
  EXPECT_EQ(f.Next(chain.back()), chain.front());
  EXPECT_EQ(f.Prev(chain.front()), chain.back());
  for (uint32_t n : chain) EXPECT_EQ(f.Prev(f.Next(n)), n);
  EXPECT_EQ(f.Name(chain.back()), kUnreg);
}

// A letter's slot is its byte minus 0x61 and a katakana's its byte minus 0x97, so "ｱ" (0xB1) gives
// 26 and "ﾝ" (0xDD) gives 70. A slot without names of its own must name the next record in the
// chain, because a backward lookup starts one step before the slot that follows its own.
TEST_F(DbBuilderTest, SlotNamesFirstRecordOfItsSlotOrLater) {
  // b (slot 1), k (slot 10), ｱ (26), ﾝ (70), a kanji (71).
  for (std::string name : {kN, std::string("kilo"), kKanji, kAi, std::string("bravo")})
    m_builder.AddHorse(0, name);
  ASSERT_TRUE(m_builder.Write(m_dir));
  CBuiltFiles f(m_dir, 0);
  ASSERT_EQ(f.SlotCount(), 74u);
  uint32_t b = m_builder.RecordNumberOf(0, "bravo"), k = m_builder.RecordNumberOf(0, "kilo");
  uint32_t ai = m_builder.RecordNumberOf(0, kAi), n = m_builder.RecordNumberOf(0, kN);
  uint32_t kanji = m_builder.RecordNumberOf(0, kKanji);
  for (int slot = 0; slot < 74; ++slot) {
    // Slots 0-1 give b, 2-10 k, 11-26 ｱ, 27-70 ﾝ and 71 the kanji name. The last two wrap round to
    // b, the first of the chain.
    uint32_t want = slot <= 1 ? b : slot <= 10 ? k : slot <= 26 ? ai : slot <= 70 ? n
                  : slot == 71 ? kanji : b;  // 72, 73: nothing at or after them
    EXPECT_EQ(f.Slot(slot), want) << "slot " << slot;
  }
  // Slots 10..25 are shared by "k".."z" and the bytes 0xA1..0xB0; with no
  // names from "l" on, "ｦ" (0xA6, slot 15) and "ｰ" (0xB0, slot 25) lead to
  // the first katakana name, where the lookup stops at once.
  EXPECT_EQ(f.Slot(0xA6 - 0x97), ai);
  EXPECT_EQ(f.Slot(0xB0 - 0x97), ai);
}

TEST_F(DbBuilderTest, SlotSeventyOneIsFirstOtherNameOrUnregistered) {
  m_builder.AddHorse(1, "alpha");
  ASSERT_TRUE(m_builder.Write(m_dir));
  CBuiltFiles f(m_dir, 1);
  EXPECT_EQ(f.Slot(71), 1u);  // only "未登録" among the other names
  EXPECT_EQ(f.Slot(0), m_builder.RecordNumberOf(1, "alpha"));
}

TEST_F(DbBuilderTest, EveryFileStartsWithUnregisteredAndUnknownParentsPointToIt) {
  // Only category 2 gets a horse, yet the files of 0 and 1 must also exist and hold record 1.
  m_builder.AddHorse(2, "runner", 1990);
  ASSERT_TRUE(m_builder.Write(m_dir));
  for (int c = 0; c < 3; ++c) {
    CBuiltFiles f(m_dir, c);
    ASSERT_GE(f.RecordCount(), 1u);
    EXPECT_EQ(f.Name(1), kUnreg) << "category " << c;
    EXPECT_EQ(f.Sire(1), 1u);
    EXPECT_EQ(f.Dam(1), 1u);
    // Positions are byte offsets, so record 1 lies at 0.
    EXPECT_EQ(m_builder.PositionOf(c, kUnreg), 0u);
  }
  CBuiltFiles f(m_dir, 2);
  uint32_t r = m_builder.RecordNumberOf(2, "runner");
  EXPECT_EQ(f.Sire(r), 1u);
  EXPECT_EQ(f.Dam(r), 1u);
}

// A sire is looked up in category 0 and a dam in category 1, whatever the category of the foal.
// Here the sire was added and the dam was not, so the dam's record has to be made from its name
// alone, with year 0 and unknown parents.
TEST_F(DbBuilderTest, NamedButUnlistedParentGetsItsOwnRecord) {
  m_builder.AddHorse(0, "sire", 1970, "", kUnreg);
  m_builder.AddHorse(2, "foal", 1995, "sire", kAi);
  ASSERT_TRUE(m_builder.Write(m_dir));
  CBuiltFiles stallions(m_dir, 0), mares(m_dir, 1), runners(m_dir, 2);
  uint32_t foal = m_builder.RecordNumberOf(2, "foal");
  uint32_t sire = m_builder.RecordNumberOf(0, "sire");
  uint32_t dam = m_builder.RecordNumberOf(1, kAi);
  // Fatal, because 0 means "no such name" and reading record 0 would index outside the file's
  // bytes.
  ASSERT_NE(dam, 0u);
  EXPECT_EQ(runners.Sire(foal), sire);
  EXPECT_EQ(runners.Dam(foal), dam);
  EXPECT_EQ(mares.Name(dam), kAi);
  EXPECT_EQ(mares.Sire(dam), 1u);
  EXPECT_EQ(mares.Dam(dam), 1u);
  EXPECT_EQ(mares.Year(dam), 0);
  EXPECT_EQ(stallions.Dam(sire), 1u);  // "未登録" as a parent name means unknown
  EXPECT_EQ(m_builder.RecordCount(1), 2u);
  // The dam's record made by the builder is linked into the chain too, not just appended to the
  // file.
  EXPECT_EQ(mares.Chain().size(), 2u);
}

TEST_F(DbBuilderTest, RecordBytesFollowTheLayout) {
  m_builder.AddHorse(0, "ab", 0x07C6);  // 1990
  ASSERT_TRUE(m_builder.Write(m_dir));
  std::string pro = ReadWholeFile(m_dir + "/NEWB0.PRO");
  ASSERT_EQ(pro.size(), 2u * 83);
  EXPECT_EQ(m_builder.PositionOf(0, "ab"), 83u);
  // Skips record 1, so the offsets below count from the start of "ab". Byte 4 is the length, 5-29
  // the zero-filled name, 30 and 34 sire and dam, 38 and 42 prev and next, 61-62 the year with its
  // low byte first.
  std::string rec = pro.substr(83);
  EXPECT_EQ(rec[4], 2);
  EXPECT_EQ(rec.substr(5, 25), std::string("ab") + std::string(23, '\0'));
  EXPECT_EQ(static_cast<unsigned char>(rec[61]), 0xC6);
  EXPECT_EQ(rec[62], 0x07);
  EXPECT_EQ(rec.substr(30, 8), std::string("\x01\0\0\0\x01\0\0\0", 8));
  EXPECT_EQ(rec.substr(38, 8), std::string("\x01\0\0\0\x01\0\0\0", 8));  // circular: both 未登録
  EXPECT_EQ(ReadWholeFile(m_dir + "/NEWA3.DAT").size(), 74u * 30);
  // The two "not found" values differ because 0 is a real position, that of record 1, while record
  // numbers start at 1.
  EXPECT_EQ(m_builder.PositionOf(0, "none"), UINT32_MAX);
  EXPECT_EQ(m_builder.RecordNumberOf(0, "none"), 0u);
}

// The name runs from offset 5 right up to the sire at 30, leaving no room for a closing zero. Only
// the length byte tells where it ends.
TEST_F(DbBuilderTest, NameOfExactlyTwentyFiveBytesFillsTheField) {
  std::string name(25, 'q');
  m_builder.AddHorse(1, name);
  ASSERT_TRUE(m_builder.Write(m_dir));
  CBuiltFiles f(m_dir, 1);
  EXPECT_EQ(f.Name(2), name);
}

// The label becomes part of the test's name, where gtest accepts only letters, digits and
// underscores, so the raw bytes of the name can't serve. The message is a fragment to be found in
// the error, not the whole text.
struct BadName {
  const char* label;
  std::string name;
  const char* message;
};
// gtest finds this by argument lookup and prints the label in place of the struct's contents.
void PrintTo(const BadName& b, std::ostream* os) { *os << b.label; }

class DbBuilderErrorTest : public DbBuilderTest, public ::testing::WithParamInterface<BadName> {};

TEST_P(DbBuilderErrorTest, WriteRefusesWithMessage) {
  // A valid first horse, which also gives the "Duplicate" case something to collide with.
  m_builder.AddHorse(0, "fine");
  m_builder.AddHorse(0, GetParam().name);
  std::string error;
  EXPECT_FALSE(m_builder.Write(m_dir, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The "never reach" names begin with bytes the lookup can't serve. '[' (0x5B), for example, is
// classed with the letters by the reader's Find but has no letter slot, so the search starts among
// the other names, where a walk for a letter gives up at once.
INSTANTIATE_TEST_SUITE_P(
    Names, DbBuilderErrorTest,
    ::testing::Values(BadName{"TooLong", std::string(26, 'x'), "at most 25 bytes"},
                      BadName{"Empty", "", "empty name"},
                      BadName{"Capital", "Alpha", "capital"},
                      BadName{"Bracket", "[x", "never reach"}, BadName{"Backslash", "\\x", "never reach"},
                      BadName{"CloseBracket", "]x", "never reach"}, BadName{"Caret", "^x", "never reach"},
                      BadName{"Underscore", "_x", "never reach"}, BadName{"Backquote", "`x", "never reach"},
                      BadName{"Brace", "{x", "never reach"}, BadName{"Bar", "|x", "never reach"},
                      BadName{"CloseBrace", "}x", "never reach"}, BadName{"Tilde", "~x", "never reach"},
                      BadName{"KanaSignA1", "\xA1\xB1", "never reach"},
                      BadName{"SmallWo", "\xA6\xB1", "never reach"},        // ｦ
                      BadName{"ProlongedMark", "\xB0\xB1", "never reach"},  // ｰ
                      BadName{"VoicingMark", "\xDE\xB1", "never reach"},    // ﾞ
                      BadName{"SemiVoicingMark", "\xDF\xB1", "never reach"},
                      BadName{"ZeroByte", std::string("a\0b", 3), "zero byte"},
                      BadName{"Duplicate", "fine", "added twice"},
                      BadName{"Reserved", "\x96\xA2\x93\x6F\x98\x5E", "reserved"}),
    [](const ::testing::TestParamInfo<BadName>& info) { return info.param.label; });

// A parent that wasn't added needs a record of its own, so its name must obey the same rules. The
// message points to the foal that names it, as "~bad" has no entry of its own.
TEST_F(DbBuilderTest, UnreachableParentNameIsRefused) {
  m_builder.AddHorse(2, "foal", 0, "~bad");
  std::string error;
  EXPECT_FALSE(m_builder.Write(m_dir, &error));
  EXPECT_NE(error.find("sire of \"foal\""), std::string::npos) << error;
}

// Names need to be unique only within a category.
TEST_F(DbBuilderTest, SameNameInTwoCategoriesIsAllowed) {
  m_builder.AddHorse(0, "twin");
  m_builder.AddHorse(2, "twin");
  EXPECT_TRUE(m_builder.Write(m_dir));
}

TEST_F(DbBuilderTest, LookupWalkReachesEveryName) {
  // Pairs such as "ma" and "mz" make the walk go both ways: a second byte up to 0x6D ('m') goes
  // forward from the letter's slot, a higher one backward from the next slot. "zz" starts at slot
  // 26, which names "ｱｲ", and one step back finds it. For katakana the limit is 0xC9.
  std::vector<std::string> names = {"a", "ab", "abc", "abc d", "m", "ma", "mz", "n", "na", "s",
                                    "sa", "sz", "szz", "z", "zz", kAi, kKa, kKara, kGara,
                                    "\xC9\xB1", "\xCA\xB1", "\xCA\xDE", kN, "\xDD\xDD", "1st",
                                    kKanji, "*star"};
  for (const std::string& n : names) m_builder.AddHorse(2, n);
  ASSERT_TRUE(m_builder.Write(m_dir));
  CBuiltFiles f(m_dir, 2);
  for (const std::string& n : names) EXPECT_EQ(f.Find(n), m_builder.RecordNumberOf(2, n)) << n;
  // Blank padding makes "abc" compare equal to "abc ", so the walk passes it, but only an exact
  // name is returned. It ends at "m", which sorts after the text.
  EXPECT_EQ(f.Find("abc "), 0u);
  EXPECT_EQ(f.Find(kUnreg), 1u);
}

// Names that tell every rule of the chain order apart: sections, the
// blank padding, a control byte below it, bytes from 0x80 up, and the
// 25th byte.
TEST_F(DbBuilderTest, ChainOrderIsThatOfCompareChainOrderForEveryKindOfName) {
  // 24 bytes, so that a letter added to it is the 25th and last byte of the field.
  const std::string b24(24, 'm');
  std::vector<std::string> names = {
      "a", "ab", "ab\x01", "ab\x1F", "ab!", "ab c", "abc", "a b", b24 + "a", b24 + "z", b24,
      "zz", "z\xFF", kAi, kKa, kKara, kGara, kN, "\xDD\xFF", "1st", "0", "!x", "@x", kKanji,
      "\x8A\xBF", "\xE0\x40", "\xFC\xFC", "\xA0x", "\x80x", "\xFDx", std::string(25, '\xEF')};
  // Added in an order that is not the chain's.
  for (size_t i = 0; i < names.size(); ++i) m_builder.AddHorse(1, names[(i * 11) % names.size()]);
  ASSERT_TRUE(m_builder.Write(m_dir));
  // The expected order comes from CompareChainOrder itself, so this test holds the written chain
  // to that function, while the fixed list in the first test pins the order as such.
  std::sort(names.begin(), names.end(),
            [](const std::string& x, const std::string& y) { return CompareChainOrder(x, y) < 0; });
  // Added after the sort because it closes the chain whatever its bytes: 0x96 would otherwise come
  // before names such as "\xE0\x40".
  names.push_back(kUnreg);
  EXPECT_EQ(ChainNames(1), names);
}

// A second Write lays everything out afresh: a horse added after the first
// takes the record its name had as a parent named but not added, and the
// files are those of a builder given the same horses once.
TEST_F(DbBuilderTest, HorsesAddedAfterAWriteAreLaidOutAsIfAddedBefore) {
  m_builder.AddHorse(2, "foal", 2001, "sire", "dam");
  ASSERT_TRUE(m_builder.Write(m_dir));
  EXPECT_EQ(m_builder.RecordCount(0), 2u);
  EXPECT_EQ(m_builder.RecordNumberOf(0, "sire"), 2u);
  m_builder.AddHorse(0, "other sire", 1980);
  m_builder.AddHorse(0, "sire", 1990, "other sire");
  ASSERT_TRUE(m_builder.Write(m_dir));
  EXPECT_EQ(m_builder.RecordCount(0), 3u);
  // The number moved from 2 to 3, so record numbers must be asked for again after each Write.
  EXPECT_EQ(m_builder.RecordNumberOf(0, "sire"), 3u);

  CDatabaseBuilder once;
  once.AddHorse(2, "foal", 2001, "sire", "dam");
  once.AddHorse(0, "other sire", 1980);
  once.AddHorse(0, "sire", 1990, "other sire");
  // Lies inside m_dir, so TearDown removes it as well.
  const std::string fresh = m_dir + "/fresh";
  std::filesystem::create_directory(fresh);
  ASSERT_TRUE(once.Write(fresh));
  for (const char* file : {"NEWB0.PRO", "NEWB1.PRO", "NEWB2.PRO", "NEWA3.DAT", "NEWA4.DAT", "NEWA5.DAT"})
    EXPECT_EQ(ReadWholeFile(m_dir + "/" + file), ReadWholeFile(fresh + "/" + file)) << file;
}

TEST_F(DbBuilderTest, TheFirstFaultInTheOrderAddedIsTheOneReported) {
  m_builder.AddHorse(1, "fine");
  m_builder.AddHorse(7, "odd");          // category out of range
  m_builder.AddHorse(0, std::string(30, 'x'));  // too long, but added later
  std::string error;
  EXPECT_FALSE(m_builder.Write(m_dir, &error));
  EXPECT_NE(error.find("horse \"odd\": category 7 is not 0, 1 or 2"), std::string::npos) << error;
  // Even the valid horse added before the fault has no record.
  EXPECT_EQ(m_builder.RecordCount(1), 0u);  // nothing laid out after a refusal
  EXPECT_EQ(m_builder.RecordNumberOf(1, "fine"), 0u);
}

TEST(RawWriterTest, WritesRecordsAndSlotsExactlyAsGiven) {
  std::string tmpl = ::testing::TempDir() + "rawwriter-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  RawRecord r;
  // Longer than the 25-byte name field and unrelated to "abc"; the raw writer must keep the
  // mismatch, which the builder would never produce.
  r.length = 40;
  r.nameField = "abc";
  // Three different bytes, so a wrong byte order shows: it must come out as 01 02 03 00, low byte
  // first.
  r.sire = 0x030201;
  r.dam = 0;
  r.prev = 7;
  r.next = 0xFFFFFF;
  r.year = 2001;
  ASSERT_TRUE(WriteRawRecordFile(tmpl + "/NEWB0.PRO", {r, RawRecord{}}));
  ASSERT_TRUE(WriteRawIndexFile(tmpl + "/NEWA3.DAT", {5, 0x123456}));
  std::string pro = ReadWholeFile(tmpl + "/NEWB0.PRO");
  ASSERT_EQ(pro.size(), 166u);
  EXPECT_EQ(pro[4], 40);
  EXPECT_EQ(pro.substr(5, 4), std::string("abc\0", 4));
  EXPECT_EQ(pro.substr(30, 16), std::string("\x01\x02\x03\0\0\0\0\0\x07\0\0\0\xFF\xFF\xFF\0", 16));
  // 2001 is 0x07D1.
  EXPECT_EQ(pro.substr(61, 2), "\xD1\x07");
  std::string dat = ReadWholeFile(tmpl + "/NEWA3.DAT");
  ASSERT_EQ(dat.size(), 60u);
  // The second slot starts at byte 30 and holds 0x123456, low byte first.
  EXPECT_EQ(dat.substr(30, 4), std::string("\x56\x34\x12\0", 4));
  // The directory doesn't exist, and the writer reports that by returning false.
  EXPECT_FALSE(WriteRawIndexFile(tmpl + "/missing/NEWA3.DAT", {1}));
  std::filesystem::remove_all(tmpl);
}

}  // namespace
}  // namespace zelkova::build
