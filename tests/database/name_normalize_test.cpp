/*
 * Checks that NormalizeName turns typed text into the form in which names are stored: half-width
 * katakana and lower-case half-width letters. A table of UTF-8 pairs is converted to Shift_JIS
 * first, since the function works on those bytes; a second test passes raw bytes, among them a
 * lead byte cut off at the end.
 */
#include "database/name_normalize.h"

#include <gtest/gtest.h>

#include "platform/codec.h"

namespace zelkova {
namespace {

struct NormalizeCase {
  const char* input;     // UTF-8
  const char* expected;  // UTF-8
};

class NormalizeNameTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeNameTest, GivesStoredForm) {
  std::string in, want;
  ASSERT_TRUE(Utf8ToSjis(GetParam().input, &in));
  ASSERT_TRUE(Utf8ToSjis(GetParam().expected, &want));
  EXPECT_EQ(NormalizeName(in), want) << GetParam().input;
}

// In the cases with kanji the whole name is kept, even the kana and the full-width letter in 風のＡ.
// ヮ, ヰ and ヱ have no half-width form and stay too.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizeNameTest,
    ::testing::Values(
        NormalizeCase{"ディープ", "ﾃﾞｨｰﾌﾟ"}, NormalizeCase{"でぃーぷ", "ﾃﾞｨｰﾌﾟ"},
        NormalizeCase{"ガ", "ｶﾞ"}, NormalizeCase{"パ", "ﾊﾟ"}, NormalizeCase{"ヴ", "ｳﾞ"},
        NormalizeCase{"ァィゥェォャュョッ", "ｧｨｩｪｫｬｭｮｯ"},
        NormalizeCase{"ぁぃぅぇぉゃゅょっ", "ｧｨｩｪｫｬｭｮｯ"},
        NormalizeCase{"ミム", "ﾐﾑ"}, NormalizeCase{"みむ", "ﾐﾑ"},  // around the gap at 0x837F
        NormalizeCase{"アイウエオ・ン", "ｱｲｳｴｵ･ﾝ"}, NormalizeCase{"をヲ", "ｦｦ"},
        NormalizeCase{"「。、」゛゜", "｢｡､｣ﾞﾟ"},
        NormalizeCase{"Ｄｅｅｐ　Ｉｍｐａｃｔ", "deep impact"},
        NormalizeCase{"Deep Impact", "deep impact"}, NormalizeCase{"１２３ ABC", "123 abc"},
        NormalizeCase{"ﾃﾞｨｰﾌﾟ", "ﾃﾞｨｰﾌﾟ"}, NormalizeCase{"deep impact ii", "deep impact ii"},
        NormalizeCase{"漢字名", "漢字名"}, NormalizeCase{"金色の風", "金色の風"},
        NormalizeCase{"風のＡ", "風のＡ"}, NormalizeCase{"ヮヰヱヵヶ", "ヮヰヱヵヶ"},
        NormalizeCase{"ゎゐゑ", "ゎゐゑ"}, NormalizeCase{"ローマⅡ", "ﾛｰﾏⅡ"},
        NormalizeCase{"", ""}));

TEST(NormalizeNameBytesTest, CutLeadByteAndStoredBytesAreKept) {
  EXPECT_EQ(NormalizeName("ab\x83"), "ab\x83");
  EXPECT_EQ(NormalizeName("\x83\x4B\x83\x94"), "\xB6\xDE\xB3\xDE");  // ガヴ
  // Text already in stored form must come through unchanged, so that normalizing it again does no
  // harm.
  std::string stored = "\xB1\xDE\xDF\xA6\xB0 xyz\x87\x55";           // ｱﾞﾟｦｰ xyzⅡ
  EXPECT_EQ(NormalizeName(stored), stored);
}

}  // namespace
}  // namespace zelkova
