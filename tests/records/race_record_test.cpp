/*
 * Checks how a horse's name leads to its results block. The first byte of the name picks a .DAS
 * file, whose records are then compared in turn until one matches; its block is copied out. The
 * name tests call the helper functions directly, while the search tests write files made of
 * RaceRecord strings, set the name with ShowHorse and then call Find. Blocks filled with a single
 * value serve as marks that tell which record was found.
 */
#include "records/race_record.h"

#include <gtest/gtest.h>

#include "records_fixture.h"

namespace zelkova::testing {
namespace {

// The file-name character comes from the first byte as it stands.
struct FileNameCase {
  std::string name;
  std::string fileName;
};

class RaceRecordFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(RaceRecordFileNameTest, UsesFirstByteOrKanji) {
  EXPECT_EQ(RaceRecordFileName(GetParam().name), GetParam().fileName);
}

// The values sit at the edges of the ranges: '[', '~', 0xA1 and 0xDF still name their own file,
// while '@', 0x7F, 0xA0 and 0xE0 fall to the file 漢, whose name is \x8A\xBF in Shift-JIS. Digits,
// a blank and the empty name go there too.
INSTANTIATE_TEST_SUITE_P(
    Initials, RaceRecordFileNameTest,
    ::testing::Values(FileNameCase{"Nijinsky", "N.DAS"},
                      FileNameCase{"\xC9\xB0\xBB\xDE\xDD", "\xC9.DAS"},  // ﾉｰｻﾞﾝ
                      FileNameCase{"\xAF\xC4", "\xAF.DAS"},              // small ｯ kept
                      FileNameCase{"\xA1", "\xA1.DAS"},
                      FileNameCase{"\xDF", "\xDF.DAS"},
                      FileNameCase{"[x", "[.DAS"},
                      FileNameCase{"~x", "~.DAS"},
                      FileNameCase{"abc", "a.DAS"},
                      FileNameCase{"\x96\xA2\x93\x6F\x98\x5E", "\x8A\xBF.DAS"},  // 未登録
                      FileNameCase{"3rd", "\x8A\xBF.DAS"},
                      FileNameCase{" x", "\x8A\xBF.DAS"},
                      FileNameCase{"@x", "\x8A\xBF.DAS"},
                      FileNameCase{"\x7F", "\x8A\xBF.DAS"},
                      FileNameCase{"\xA0", "\x8A\xBF.DAS"},
                      FileNameCase{"\xE0\x40", "\x8A\xBF.DAS"},
                      FileNameCase{"", "\x8A\xBF.DAS"}));

// The shift is not the same for all: 0xA7 to 0xAB move up by 0x0A, 0xAC to 0xAE by 0x28, and 0xAF
// becomes 0xC2. One byte replaces one byte, so the length of a name does not change.
TEST(NormalizeSmallKanaTest, ReplacesEachSmallKanaInPlace) {
  // ｧｨｩｪｫｬｭｮｯ -> ｱｲｳｴｵﾔﾕﾖﾂ; ｦ (0xA6) and ｰ (0xB0) stay.
  EXPECT_EQ(NormalizeSmallKana("\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF\xB0"),
            "\xA6\xB1\xB2\xB3\xB4\xB5\xD4\xD5\xD6\xC2\xB0");
  EXPECT_EQ(NormalizeSmallKana("abc"), "abc");
  EXPECT_EQ(NormalizeSmallKana(""), "");
}

class FindRaceRecordTest : public RecordsTest {
 protected:
  // Clears the block first, so the tests may pass an uninitialized one and can tell afterwards
  // that a failed search wrote nothing into it.
  bool Find(RaceResultBlock& block) {
    block.fill(0);
    return FindRaceRecord(*m_doc, m_strShownName, block);
  }
};

// Each file holds all three horses, with the file's own mark in the block,
// so the block found tells which file was read. Files are named in UTF-8.
TEST_F(FindRaceRecordTest, ChoosesFileByInitial) {
  const std::string latin = "Nijinsky";
  const std::string kana = "\xC9\xB0\xBB\xDE\xDD";              // ﾉｰｻﾞﾝ
  const std::string kanji = "\x8B\xE0\x8D\x82\x94\x6E";         // 金剛馬
  const std::string digit = "3\xBA\xB2\xC5";                    // 3ｺｲﾅ
  const char* files[] = {"N.DAS", "ﾉ.DAS", "漢.DAS"};
  for (int f = 0; f < 3; ++f) {
    std::string bytes;
    for (const std::string& name : {latin, kana, kanji, digit}) {
      bytes += RaceRecord(name, FilledBlock(static_cast<uint8_t>(f + 1)));
    }
    WriteRaceFile(files[f], bytes);
  }
  // The kanji name and the one that starts with a digit both expect mark 3, as they share the 漢
  // file.
  struct {
    std::string name;
    uint8_t mark;
  } cases[] = {{latin, 1}, {kana, 2}, {kanji, 3}, {digit, 3}};
  for (const auto& c : cases) {
    ShowHorse(c.name);
    RaceResultBlock block;
    ASSERT_TRUE(Find(block)) << c.name;
    EXPECT_EQ(block, FilledBlock(c.mark)) << c.name;
  }
  EXPECT_TRUE(m_notifier.messages.empty());
}

// Only a file named with the single byte 0xC9 exists here, not the UTF-8 name ﾉ.DAS, so the search
// has to try the second form before it reports anything.
TEST_F(FindRaceRecordTest, FallsBackToRawShiftJisFileName) {
  WriteRaceFile("\xC9.DAS", RaceRecord("\xC9\xB0", FilledBlock(7)));  // ﾉｰ
  ShowHorse("\xC9\xB0");
  RaceResultBlock block;
  ASSERT_TRUE(Find(block));
  EXPECT_EQ(block, FilledBlock(7));
}

// Once small kana are replaced, the two stored names differ only in their last byte, 0xB8 or 0xB9.
// That byte decides which mark is right for each lookup.
TEST_F(FindRaceRecordTest, SmallAndFullSizeKanaMatchEachOther) {
  // Stored ｼﾞｬｯｸ (small ｯ) and ｼﾞｬﾂｸ; each is found from the other form.
  WriteRaceFile("ｼ.DAS", RaceRecord("\xBC\xDE\xAC\xAF\xB8", FilledBlock(1)) +
                             RaceRecord("\xBC\xDE\xAC\xC2\xB9", FilledBlock(2)));
  RaceResultBlock block;
  ShowHorse("\xBC\xDE\xAC\xC2\xB8");  // ｼﾞｬﾂｸ
  ASSERT_TRUE(Find(block));
  EXPECT_EQ(block, FilledBlock(1));
  ShowHorse("\xBC\xDE\xAC\xAF\xB9");  // ｼﾞｬｯｹ
  ASSERT_TRUE(Find(block));
  EXPECT_EQ(block, FilledBlock(2));
}

// Only the stored name is formatted; the shown name is compared as it stands. The lower-case
// lookup also has another initial and so asks for t.DAS.
TEST_F(FindRaceRecordTest, StoredNameIsFormattedBeforeComparing) {
  WriteRaceFile("T.DAS", RaceRecord("take a chance", FilledBlock(4)));
  ShowHorse("Take a Chance");
  RaceResultBlock block;
  ASSERT_TRUE(Find(block));
  EXPECT_EQ(block, FilledBlock(4));
  ShowHorse("take a chance");  // not the shown form
  EXPECT_FALSE(Find(block));
}

// The length byte decides, not the text: 9 and 7 are both passed over for an 8-letter name, which
// leaves the middle record.
TEST_F(FindRaceRecordTest, RecordOfAnotherLengthIsNeverCompared) {
  // The first record's first 8 bytes are the name, but its length byte is 9.
  WriteRaceFile("N.DAS", RaceRecord("nijinsky ", FilledBlock(1)) +
                             RaceRecord("nijinsky", FilledBlock(2)) +
                             RaceRecord("nijinsky", FilledBlock(3), 7));
  ShowHorse("Nijinsky");
  RaceResultBlock block;
  ASSERT_TRUE(Find(block));
  EXPECT_EQ(block, FilledBlock(2));
}

// The search passes over a record of another horse and stops at the first match, so a later
// duplicate is never seen.
TEST_F(FindRaceRecordTest, FirstOfTwoRecordsWins) {
  WriteRaceFile("N.DAS", RaceRecord("other", FilledBlock(9)) +
                             RaceRecord("nijinsky", FilledBlock(1)) +
                             RaceRecord("nijinsky", FilledBlock(2)));
  ShowHorse("Nijinsky");
  RaceResultBlock block;
  ASSERT_TRUE(Find(block));
  EXPECT_EQ(block, FilledBlock(1));
}

// A file that opens but holds no match is a normal outcome, unlike a missing file. Mtoto shares
// M.DAS with another horse, so there a record is read and rejected.
TEST_F(FindRaceRecordTest, EmptyFileOrAbsentHorseGivesFalseWithoutMessage) {
  WriteRaceFile("N.DAS", "");
  WriteRaceFile("M.DAS", RaceRecord("mill reef", FilledBlock(1)));
  RaceResultBlock block;
  ShowHorse("Nijinsky");
  EXPECT_FALSE(Find(block));
  ShowHorse("Mtoto");
  EXPECT_FALSE(Find(block));
  EXPECT_EQ(block, FilledBlock(0));
  EXPECT_TRUE(m_notifier.messages.empty());
}

// Ten bytes of the block are left in the file, so ten fives must be followed by zeros. The full
// record in front is filled with 9, which would show up if bytes of an earlier record stayed in
// the tail.
TEST_F(FindRaceRecordTest, BlockCutShortByEndOfFileIsZeroFilled) {
  std::string record = RaceRecord("nijinsky", FilledBlock(5));
  WriteRaceFile("N.DAS", RaceRecord("other", FilledBlock(9)) +
                             record.substr(0, kRaceOffBlock + 10));
  ShowHorse("Nijinsky");
  RaceResultBlock block;
  ASSERT_TRUE(Find(block));
  RaceResultBlock expected{};
  for (int i = 0; i < 10; ++i) expected[i] = 5;
  EXPECT_EQ(block, expected);
}

// Five bytes cannot hold the length byte and all eight letters, so the part that is there must not
// count as a match.
TEST_F(FindRaceRecordTest, NameCutShortByEndOfFileDoesNotMatch) {
  WriteRaceFile("N.DAS", RaceRecord("nijinsky", FilledBlock(5)).substr(0, 5));
  ShowHorse("Nijinsky");
  RaceResultBlock block;
  EXPECT_FALSE(Find(block));
  EXPECT_TRUE(m_notifier.messages.empty());
}

// With the length byte, 51 bytes of name fill the record right up to the block at 52. The 6 in the
// block's last byte shows that the block is read to its end and from the right offset.
TEST_F(FindRaceRecordTest, LongestNameFieldIsCompared) {
  const std::string name(kRaceMaxNameLength, '\xB1');  // 51 × ｱ
  WriteRaceFile("\xB1.DAS", RaceRecord(name, FilledBlock(0)).replace(
                                kRaceOffBlock + kRaceBlockSize - 1, 1, "\x06"));
  ShowHorse(name);
  RaceResultBlock block;
  ASSERT_TRUE(Find(block));
  EXPECT_EQ(block[kRaceBlockSize - 1], 6);
}

// A file that cannot be opened gives false just as an absent horse does; the message is what tells
// the two apart. The block stays as Find cleared it.
TEST_F(FindRaceRecordTest, MissingFileReportsBadDirectory) {
  ShowHorse("Nijinsky");
  RaceResultBlock block;
  EXPECT_FALSE(Find(block));
  ASSERT_EQ(m_notifier.messages.size(), 1u);
  EXPECT_EQ(m_notifier.messages[0].text, msg::kBadDirectory);
  EXPECT_EQ(m_notifier.messages[0].caption, msg::kCaption);
  EXPECT_EQ(block, FilledBlock(0));
}

// On Linux, opening a directory for reading can succeed and fail only at the first read, so a
// successful open alone does not prove there is a file.
TEST_F(FindRaceRecordTest, DirectoryInPlaceOfFileReportsBadDirectory) {
  std::filesystem::create_directory(m_doc->Directories().m_strSeisekiDir + "/N.DAS");
  ShowHorse("Nijinsky");
  RaceResultBlock block;
  EXPECT_FALSE(Find(block));
  EXPECT_EQ(m_notifier.messages.size(), 1u);
}

}  // namespace
}  // namespace zelkova::testing
