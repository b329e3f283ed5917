/*
 * Runs FormatHorseName over two tables of stored and shown names, then calls ConvertRomanSuffix
 * directly. The first raises the letters that begin words, leaves certain small words low and
 * keeps the byte length. The second replaces a double-byte numeral at the end of a name with a
 * blank and Latin letters, so its result can be longer. Both work on Shift-JIS bytes, written here
 * as escapes.
 */
#include "database/name_format.h"

#include <gtest/gtest.h>

#include "db_test_support.h"

namespace zelkova {
namespace {

struct FormatCase {
  const char* stored;
  const char* shown;
};

class FormatHorseNameTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatHorseNameTest, ShowsTheStoredName) {
  const FormatCase& c = GetParam();
  const std::string shown = FormatHorseName(c.stored);
  EXPECT_EQ(shown, c.shown);
  // Only the case of letters may change: a row whose two texts differ in length fails here even if
  // the formatter agrees with it.
  EXPECT_EQ(shown.size(), std::string(c.stored).size());
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FormatHorseNameTest,
    ::testing::Values(FormatCase{"golden river", "Golden River"},
                      FormatCase{"the green hill", "The Green Hill"},
                      FormatCase{"take a chance", "Take a Chance"},
                      FormatCase{"light of the moon", "Light of the Moon"},
                      FormatCase{"a.b. star", "A.B. Star"},
                      FormatCase{"king o' fire", "King O' Fire"},
                      FormatCase{"blue sky ii", "Blue Sky II"},
                      FormatCase{"blue sky iii", "Blue Sky Iii"}));

// Position decides the case of the short words. A small word is raised when it comes first, and
// "ii" becomes "II" only after a blank: "x ii" gives "X II", but "ii" alone gives "Ii".
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, FormatHorseNameTest,
    ::testing::Values(
        FormatCase{"", ""},
        FormatCase{"\xB6\xDE\xD8", "\xB6\xDE\xD8"},                      // ｶﾞﾘ
        FormatCase{"\x96\xA2\x93\x6F\x98\x5E", "\x96\xA2\x93\x6F\x98\x5E"},  // 未登録
        FormatCase{"1st river", "1st river"},
        FormatCase{"Golden river", "Golden river"},  // not stored lower case: untouched
        FormatCase{"a dancer", "A Dancer"},
        FormatCase{"in the mood", "In the Mood"},
        FormatCase{"golden ", "Golden "},
        FormatCase{"golden  river", "Golden  River"},
        FormatCase{"take  a chance", "Take  a Chance"},
        FormatCase{"mr. the king", "Mr. the King"},
        FormatCase{"land of", "Land Of"},  // a final small word has no blank after it
        FormatCase{"for and to de", "For and to De"},
        FormatCase{"ii", "Ii"},
        FormatCase{"x ii", "X II"},
        FormatCase{"star \x83\x61 rose", "Star \x83\x61 Rose"}));  // ヂ: trail byte 0x61 kept

class ConvertRomanSuffixTest : public ::testing::Test {
 protected:
  std::string Convert(const std::string& name) { return ConvertRomanSuffix(name); }
};

TEST_F(ConvertRomanSuffixTest, DoubleByteNumeralsBecomeLetters) {
  const char* const suffixes[] = {" I", " II", " III", " IV", " V",
                                  " VI", " VII", " VIII", " IX", " X"};
  for (int k = 0; k < 10; ++k) {
    std::string numeral = "\x87";
    // The ten numerals have consecutive trail bytes after the lead byte 0x87: k = 0 gives 0x54 and
    // k = 9 gives 0x5D.
    numeral += static_cast<char>(0x54 + k);  // Ⅰ to Ⅹ
    EXPECT_EQ(Convert("\xBC\xDD\xCE\xDE\xD8" + numeral),  // ｼﾝﾎﾞﾘ
              std::string("\xBC\xDD\xCE\xDE\xD8") + suffixes[k])
        << k;
  }
}

TEST_F(ConvertRomanSuffixTest, OtherEndingsStayAsTheyAre) {
  EXPECT_EQ(Convert(""), "");
  // A lead byte without its trail byte is no numeral and must come back unchanged.
  EXPECT_EQ(Convert("\x87"), "\x87");
  EXPECT_EQ(Convert("abc\x87\x53"), "abc\x87\x53");  // just before Ⅰ
  EXPECT_EQ(Convert("abc\x87\x5E"), "abc\x87\x5E");  // just after Ⅹ
  // The blank is written even with no name before the numeral.
  EXPECT_EQ(Convert("\x87\x55"), " II");              // Ⅱ alone
}

}  // namespace
}  // namespace zelkova
