/*
 * Checks the texts of the results dialog in two stages. The free formatting functions are called
 * directly with small inputs, then CResultsData is run on race-record and graded-race files that
 * the RecordsTest fixture writes to a temporary directory. In the second stage the files and the
 * shown horse must be in place before Load(), and the texts are read after it. Expected strings
 * are raw Shift-JIS bytes, so every width here counts bytes, not characters: one kanji takes two
 * columns.
 */
#include "records/results_text.h"

#include <gtest/gtest.h>

#include "records_fixture.h"

namespace zelkova::testing {
namespace {

// Shift-JIS pieces of the expected texts.
const std::string kCareer = "\x92\xCA\x8E\x5A\x90\xAC\x90\xD1";  // 通算成績
const std::string kSen = "\x90\xED";                             // 戦
const std::string kSho = "\x8F\x9F";                             // 勝
// The age labels are all eight bytes wide. The one-digit ages fill six bytes and need the two
// trailing blanks, while the label for 8 and over fills all eight by itself.
const std::string kAge3 = "\x82\x52\x8D\xCE\x8E\x9E  ";          // "３歳時  "
const std::string kAge4 = "\x82\x53\x8D\xCE\x8E\x9E  ";          // "４歳時  "
const std::string kAge6 = "\x82\x55\x8D\xCE\x8E\x9E  ";          // "６歳時  "
const std::string kAge8 = "\x82\x57\x8D\xCE\x88\xC8\x8F\xE3";    // ８歳以上
// Each grade label is four bytes, the same width as the four blanks of an ungraded race. The Roman
// numeral is encoded here as 0xFA 0x4A; the course test uses the other Shift-JIS code of the same
// sign, 0x87 0x54.
const std::string kG1 = "\x82\x66\xFA\x4A";                      // ＧⅠ
const std::string kG2 = "\x82\x66\xFA\x4B";                      // ＧⅡ
const std::string kG3 = "\x82\x66\xFA\x4C";                      // ＧⅢ
const std::string kLocal = "\x92\x6E\x95\xFB";                   // 地方
const std::string kTurf = "\x8E\xC5:";                           // 芝:
const std::string kChaku = "\x92\x85";                           // 着
const std::string kShitsu = "\x8E\xB8";                          // 失
const std::string kFushusso = "\x95\x73\x8F\x6F\x91\x96";        // 不出走
const std::string kKan = "\x8A\xBF";                             // 漢
const std::string kDaato = "\x83\x5F\x81\x5B\x83\x67";           // ダート

std::string Blanks(size_t n) { return std::string(n, ' '); }

// Every non-empty line is 18 bytes: 8 for the heading, then 3 + 2 for starts and 3 + 2 for wins.
// With no starts but a win, five blanks stand in for the starts so that the wins keep their
// column; with neither, the line is empty. 255 is the largest count a byte holds and still fits
// three digits.
TEST(ResultsTextTest, CareerLine) {
  const struct {
    uint8_t starts, wins;
    std::string text;
  } cases[] = {
      {12, 3, kCareer + " 12" + kSen + "  3" + kSho},
      {0, 0, ""},
      {0, 1, kCareer + Blanks(5) + "  1" + kSho},
      {1, 0, kCareer + "  1" + kSen + "  0" + kSho},
      {255, 255, kCareer + "255" + kSen + "255" + kSho},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatCareerLine(c.starts, c.wins), c.text) << int(c.starts) << "/" << int(c.wins);
    if (!c.text.empty()) {
      EXPECT_EQ(c.text.size(), 18u);
    }
  }
}

// Element 0 is the career total and is skipped; elements 1 to 6 are ages 3, 4, 5, 6, 7 and 8 or
// over. An age without starts still gives its line end, so there are always six line ends and each
// age keeps its row. In the second case the 3 at index 4 lands on the fourth row, age 6.
TEST(ResultsTextTest, AgeLines) {
  const std::string crlf = "\r\n";
  const struct {
    std::vector<uint8_t> starts, wins;
    std::string text;
  } cases[] = {
      {{12, 5, 7, 0, 0, 0, 0}, {3, 1, 2, 0, 0, 0, 0},
       kAge3 + "  5" + kSen + "  1" + kSho + crlf + kAge4 + "  7" + kSen + "  2" + kSho +
           crlf + crlf + crlf + crlf + crlf},
      {{3, 0, 0, 0, 3, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
       crlf + crlf + crlf + kAge6 + "  3" + kSen + "  0" + kSho + crlf + crlf + crlf},
      {{10, 0, 0, 0, 0, 0, 10}, {1, 9, 9, 9, 9, 9, 1},  // wins alone make no line
       crlf + crlf + crlf + crlf + crlf + kAge8 + " 10" + kSen + "  1" + kSho + crlf},
      {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, crlf + crlf + crlf + crlf + crlf + crlf},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatAgeLines(c.starts, c.wins), c.text);
}

TEST(ResultsTextTest, RaceNameIsPaddedAndCutToTwentyBytes) {
  EXPECT_EQ(FormatRaceName("Derby"), "Derby" + Blanks(15));
  EXPECT_EQ(FormatRaceName(""), Blanks(20));
  EXPECT_EQ(FormatRaceName("Prix de l'Arc de Triomphe"), "Prix de l'Arc de Tri");
  // A double-byte character across the cut becomes a blank; one that ends
  // on it stays.
  EXPECT_EQ(FormatRaceName(std::string(19, 'a') + kKan + "x"), std::string(19, 'a') + " ");
  // Eighteen letters plus one two-byte character fill exactly 20 bytes, so the character is kept
  // whole; with nineteen letters only its lead byte would fit.
  EXPECT_EQ(FormatRaceName(std::string(18, 'a') + kKan + "x"), std::string(18, 'a') + kKan);
  EXPECT_EQ(FormatRaceName(std::string(19, 'a') + kKan), std::string(19, 'a') + " ");
}

TEST(ResultsTextTest, GradeLabels) {
  EXPECT_EQ(FormatGradeLabel(0), Blanks(4));
  EXPECT_EQ(FormatGradeLabel(1), kG1);
  EXPECT_EQ(FormatGradeLabel(2), kG2);
  EXPECT_EQ(FormatGradeLabel(3), kG3);
  EXPECT_EQ(FormatGradeLabel(4), kLocal);
  // Past the last label the 4-byte piece is empty: no label at all.
  EXPECT_EQ(FormatGradeLabel(5), "");
  EXPECT_EQ(FormatGradeLabel(255), "");
}

// The nine bytes are six for the distance and three for the surface mark. A final T is taken off
// first and chooses the turf mark, otherwise two blanks and a colon follow. Long distances keep
// their last six bytes: "12345678T" loses the T, then the leading "12".
TEST(ResultsTextTest, CourseIsRightAlignedInNineBytes) {
  EXPECT_EQ(FormatCourse("2400T"), "  2400" + kTurf);
  EXPECT_EQ(FormatCourse("1800"), "  1800  :");
  EXPECT_EQ(FormatCourse("T"), Blanks(6) + kTurf);
  EXPECT_EQ(FormatCourse("123456789"), "456789  :");
  EXPECT_EQ(FormatCourse("12345678T"), "345678" + kTurf);
  EXPECT_EQ(FormatCourse(kDaato + "2400"), kDaato.substr(4) + "2400  :");
  // The cut falls inside ト: its lone second byte becomes a blank.
  EXPECT_EQ(FormatCourse(kDaato + "1200m"), " 1200m  :");
  // 0x54 ("T") ending the double-byte Ⅰ (0x87 0x54) is no turf mark.
  EXPECT_EQ(FormatCourse("1600\x87\x54"), "1600\x87\x54  :");
}

// The digits 1 to 9 are shown as they are with the placing suffix. Any other byte is lowered by
// 0x30, modulo 256, and gets the other suffix: 'a' is 0x61 and gives 0x31, "1", while 0x00 wraps
// to 0xD0. Results that cannot stand alone as a character, such as 0x00, 0xFF or a lead byte,
// become "?".
TEST(ResultsTextTest, FinishingTexts) {
  EXPECT_EQ(FormatFinish('1'), "1" + kChaku);
  EXPECT_EQ(FormatFinish('9'), "9" + kChaku);
  EXPECT_EQ(FormatFinish('a'), "1" + kShitsu);
  EXPECT_EQ(FormatFinish('b'), "2" + kShitsu);
  EXPECT_EQ(FormatFinish('i'), "9" + kShitsu);
  EXPECT_EQ(FormatFinish('`'), "0" + kShitsu);
  EXPECT_EQ(FormatFinish('q'), "A" + kShitsu);
  EXPECT_EQ(FormatFinish('0'), "?" + kShitsu);    // 0x00
  EXPECT_EQ(FormatFinish(0x10), "?" + kShitsu);   // 0xE0, a lead byte
  EXPECT_EQ(FormatFinish(0x2F), "?" + kShitsu);   // 0xFF
  EXPECT_EQ(FormatFinish('!'), "?" + kShitsu);    // 0xF1, a lead byte
  EXPECT_EQ(FormatFinish(0xE1), "\xB1" + kShitsu);  // ｱ
  EXPECT_EQ(FormatFinish(0x00), "\xD0" + kShitsu);  // ﾐ
}

// The whole dialog texts from a race-record file and a graded-race file.
class ResultsDataTest : public RecordsTest {
 protected:
  // Writes one graded-race slot into the block. The length byte counts the country, the key and
  // the finish but not itself, so "DBY" gives 5 and its finish sits at index 5. Nothing is checked
  // here: the key must be short enough to stay within its slot.
  static void PutSlot(RaceResultBlock& block, int s, char country, const std::string& key,
                      char finish) {
    uint8_t* slot = block.data() + kGradedSlotSize * s;
    slot[0] = static_cast<uint8_t>(key.size() + 2);
    slot[1] = static_cast<uint8_t>(country);
    std::copy(key.begin(), key.end(), slot + 2);
    slot[2 + key.size()] = static_cast<uint8_t>(finish);
  }
};

// The country letter J leads to JAP.GRD, and the key picks the line in it. The horse is the second
// record of its file, so the search has to pass the first one.
TEST_F(ResultsDataTest, BuildsTheFourTextsByteForByte) {
  WriteGradedFile("JAP.GRD",
                  "Derby/Tokyo,2400T,1,DBY\n"
                  "Local Cup,1800,4,LOC\n"
                  "Open,1600T,0,OPN\n"
                  "Odd Grade,1200,7,ODD\n" +
                      kFushusso + ",2000T,1,NOS\n"
                      "After,2000T,2,AFT\n");
  RaceResultBlock block{};
  PutSlot(block, 0, 'J', "DBY", '1');
  PutSlot(block, 2, 'J', "LOC", 'b');  // slot 1 stays empty
  PutSlot(block, 3, 'J', "OPN", '0');
  PutSlot(block, 4, 'J', "ODD", '3');
  PutSlot(block, 5, 'J', "NOS", '1');
  PutSlot(block, 6, 'J', "AFT", '2');
  block[kBlockOffCareerStarts] = 12;
  block[kBlockOffCareerWins] = 3;
  block[kBlockOffAges + 0] = 5;  // age 3
  block[kBlockOffAges + 1] = 2;
  block[kBlockOffAges + 2] = 7;  // age 4
  block[kBlockOffAges + 3] = 1;
  block[kBlockOffAges + 5] = 4;  // wins only at 5: no line
  WriteRaceFile("ﾀ.DAS", RaceRecord("x", {}) + RaceRecord("\xC0\xB2\xB7", block));  // ﾀｲｷ
  ShowHorse("\xC0\xB2\xB7");

  CResultsData data(*m_doc, "\xC0\xB2\xB7");
  ASSERT_TRUE(data.Load());
  EXPECT_EQ(data.TitleText(), "\xC0\xB2\xB7 " + kCareer);
  EXPECT_EQ(data.CareerText(), kCareer + " 12" + kSen + "  3" + kSho);
  EXPECT_EQ(data.AgeText(), kAge3 + "  5" + kSen + "  2" + kSho + "\r\n" + kAge4 + "  7" +
                                kSen + "  1" + kSho + "\r\n\r\n\r\n\r\n\r\n");
  // The empty slot 1 leaves no gap in the list. Grade 7 has no label, so that line is four bytes
  // shorter. The race whose name is the kFushusso text ends the list right after its padded name,
  // without grade, course or line end, and the race after it is not shown.
  const std::string race =
      "Derby" + Blanks(15) + kG1 + ":" + "  2400" + kTurf + " 1" + kChaku + "\r\n" +
      "Local Cup" + Blanks(11) + kLocal + ":" + "  1800  :" + " 2" + kShitsu + "\r\n" +
      "Open" + Blanks(16) + Blanks(4) + ":" + "  1600" + kTurf + " ?" + kShitsu + "\r\n" +
      "Odd Grade" + Blanks(11) + ":" + "  1200  :" + " 3" + kChaku + "\r\n" +
      kFushusso + Blanks(14);
  EXPECT_EQ(data.RaceText(), race);
  // Six slots are filled and all six names are kept, including the one that the race text leaves
  // out.
  EXPECT_EQ(data.RaceNames().size(), 6u);
  EXPECT_TRUE(m_notifier.messages.empty());
}

// The width is 20 for the name, 4 for the grade, 1 for the colon, 9 for the course and 4 for the
// finish. Grade 258 is reduced to a byte, 258 - 256 = 2, and so shows the second label. The record
// name is in lower case and still matches the displayed "Kingston".
TEST_F(ResultsDataTest, EveryRaceLineIsThirtyEightBytes) {
  WriteGradedFile("USA.GRD", "Kentucky Derby and more,11111111T,258,KD\n");
  RaceResultBlock block{};
  PutSlot(block, 9, 'U', "KD", '!');
  block[kBlockOffCareerWins] = 1;
  WriteRaceFile("K.DAS", RaceRecord("kingston", block));
  ShowHorse("Kingston");
  CResultsData data(*m_doc, "Kingston");
  ASSERT_TRUE(data.Load());
  EXPECT_EQ(data.RaceText(), "Kentucky Derby and m" + kG2 + ":" + "111111" + kTurf +
                                 " ?" + kShitsu + "\r\n");
  EXPECT_EQ(data.RaceText().size(), 38u + 2);
  EXPECT_EQ(data.CareerText(), kCareer + Blanks(5) + "  1" + kSho);
}

// A file that cannot be opened first reports the directory, then the missing record. The texts
// stay empty after the failed Load().
TEST_F(ResultsDataTest, NoRecordShowsBothMessagesInOrder) {
  ShowHorse("Nijinsky");  // no N.DAS
  CResultsData data(*m_doc, "Nijinsky");
  EXPECT_FALSE(data.Load());
  ASSERT_EQ(m_notifier.messages.size(), 2u);
  EXPECT_EQ(m_notifier.messages[0].text, msg::kBadDirectory);
  EXPECT_EQ(m_notifier.messages[1].text, msg::kNoRaceRecord);
  EXPECT_EQ(m_notifier.messages[1].caption, msg::kCaption);
  EXPECT_EQ(m_notifier.messages[1].type, unsigned{MB_OK | MB_ICONEXCLAMATION});
  EXPECT_EQ(data.CareerText(), "");
  EXPECT_EQ(data.RaceText(), "");
}

// Here the file opens and only the name is not found, so the directory message must not appear.
TEST_F(ResultsDataTest, HorseNotInFileShowsOnlyNoRecord) {
  WriteRaceFile("N.DAS", RaceRecord("northern dancer", {}));
  ShowHorse("Nijinsky");
  CResultsData data(*m_doc, "Nijinsky");
  EXPECT_FALSE(data.Load());
  ASSERT_EQ(m_notifier.messages.size(), 1u);
  EXPECT_EQ(m_notifier.messages[0].text, msg::kNoRaceRecord);
}

}  // namespace
}  // namespace zelkova::testing
