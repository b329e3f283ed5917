/*
 * Checks the conversions between Shift-JIS and UTF-8 from both sides. Tables of named cases pin
 * exact bytes: texts that survive the trip both ways, malformed Shift-JIS that decodes to
 * replacement characters, and UTF-8 without a Shift-JIS form that encodes to question marks. The
 * escaped conversion is held to a stricter rule, that no input byte may vanish, and is tried over
 * nearly all byte pairs. A last sweep walks decoded output byte by byte to see that it is
 * well-formed UTF-8.
 */
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <string>

namespace zelkova {
namespace {

// Both fields must be exact images of each other, so a code that decodes but encodes back to a
// different one cannot be listed here.
struct CodecCase {
  const char* name;
  std::string sjis;
  std::string utf8;
};

class CodecRoundTrip : public ::testing::TestWithParam<CodecCase> {};

TEST_P(CodecRoundTrip, BothWays) {
  EXPECT_EQ(SjisToUtf8(GetParam().sjis), GetParam().utf8);
  std::string back;
  // The two-argument form also reports whether every character had a Shift-JIS form; the
  // one-argument form must yield the same bytes.
  EXPECT_TRUE(Utf8ToSjis(GetParam().utf8, &back));
  EXPECT_EQ(back, GetParam().sjis);
  EXPECT_EQ(Utf8ToSjis(GetParam().utf8), GetParam().sjis);
}

// The name becomes part of the test's name, so it must be unique within the suite and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, CodecRoundTrip,
    ::testing::Values(
        CodecCase{"Ascii", "NEWB0.PRO", "NEWB0.PRO"},
        CodecCase{"Empty", "", ""},
        CodecCase{"HalfWidthKana", "\xC3\xDE\xA8\xB0\xCC\xDF", "ﾃﾞｨｰﾌﾟ"},  // ﾃﾞｨｰﾌﾟ
        CodecCase{"Kanji", "\x96\xA2\x93\x6F\x98\x5E", "未登録"},          // 未登録
        // The NEC row-13 Roman numerals: 0x8754 is Ⅰ, 0x8755 is Ⅱ.
        CodecCase{"RomanOne", "\x87\x54", "Ⅰ"},
        CodecCase{"RomanTwo", "\x87\x55", "Ⅱ"},
        CodecCase{"FullWidthAndBackslash", "\x82\x6C\x82\x72 \x5C", "ＭＳ \\"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two codes share one character: 0xFA4A and 0x8754 both decode to Ⅰ, and encoding picks 0x8754.
// Decoding and encoding again can therefore change bytes.
TEST(Codec, IbmRomanNumeralsDecodeButEncodeToTheNecCodes) {
  EXPECT_EQ(SjisToUtf8("\xFA\x4A\xFA\x4B\xFA\x4C"), "ⅠⅡⅢ");
  EXPECT_EQ(Utf8ToSjis("ⅠⅡⅢ"), "\x87\x54\x87\x55\x87\x56");
}

struct InvalidSjisCase {
  const char* name;
  std::string sjis;
  std::string utf8;
};

class CodecInvalidSjis : public ::testing::TestWithParam<InvalidSjisCase> {};

TEST_P(CodecInvalidSjis, BecomesReplacementCharacters) {
  EXPECT_EQ(SjisToUtf8(GetParam().sjis), GetParam().utf8);
}

// A lead byte without a valid trail is replaced alone, so the blank after 0x81 stays.
INSTANTIATE_TEST_SUITE_P(
    Bytes, CodecInvalidSjis,
    ::testing::Values(
        InvalidSjisCase{"LoneLeadAtEnd", "a\x81", "a\xEF\xBF\xBD"},
        InvalidSjisCase{"LeadBeforeAscii", "\x81 z", "\xEF\xBF\xBD z"},
        InvalidSjisCase{"NeverValid", "\x80\xA0\xFD\xFE\xFFz",
                        "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
        // An unassigned pair is one character: the kana after it survives.
        InvalidSjisCase{"UnassignedPair", "\x85\x9F\x82\xA0", "\xEF\xBF\xBD" "あ"}),
    [](const auto& info) { return std::string(info.param.name); });

struct InvalidUtf8Case {
  const char* name;
  std::string utf8;
  std::string sjis;
};

class CodecUnconvertibleUtf8 : public ::testing::TestWithParam<InvalidUtf8Case> {};

// A failed conversion still fills the output, with the convertible characters around each mark
// kept.
TEST_P(CodecUnconvertibleUtf8, OneQuestionMarkPerCharacter) {
  std::string out;
  EXPECT_FALSE(Utf8ToSjis(GetParam().utf8, &out));
  EXPECT_EQ(out, GetParam().sjis);
}

// A truncated sequence counts as one character: E2 82 before あ gives one mark, while the stray
// bytes FF and 80 give one each.
INSTANTIATE_TEST_SUITE_P(
    Texts, CodecUnconvertibleUtf8,
    ::testing::Values(InvalidUtf8Case{"NoShiftJisForm", "a€b", "a?b"},
                      InvalidUtf8Case{"FourByteCharacter", "x😀y", "x?y"},
                      InvalidUtf8Case{"TruncatedAtEnd", "a\xE2\x82", "a?"},
                      InvalidUtf8Case{"StrayBytes", "a\xFF\x80" "b", "a??b"},
                      InvalidUtf8Case{"TruncatedBeforeKana", "\xE2\x82" "あ", "?\x82\xA0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EscapedCase {
  const char* name;
  std::string sjis;
  std::string utf8;
};

TEST(Codec, EscapedConversionWritesWhatIsNoTextAsItsBytes) {
  const EscapedCase cases[] = {
      {"text", "\x96\xA2\x93\x6F\x98\x5E \xC3\xDE", "未登録 ﾃﾞ"},
      {"backslash and controls as they stand", "a\\\t", "a\\\t"},
      {"lone lead byte at the end", "ab\x90", "ab\\x90"},
      {"lead byte before a blank", "\x90 x", "\\x90 x"},
      {"never valid", "\x80\xA0\xFD\xFE\xFF", "\\x80\\xA0\\xFD\\xFE\\xFF"},
      // An unassigned pair is two bytes, also when its second byte is
      // ASCII: "\x85@" would read the '@' back as a byte of its own.
      {"unassigned pair", "\x85\x9F\x82\xA0", "\\x85\\x9Fあ"},
      {"unassigned pair with an ASCII trail", "\x85\x40", "\\x85\\x40"},
  };
  for (const EscapedCase& c : cases) EXPECT_EQ(SjisToEscapedUtf8(c.sjis), c.utf8) << c.name;
}

// Every pair of bytes (without a backslash of its own): nothing is replaced,
// and the escapes and the text between them stand for as many bytes as
// were given.
TEST(Codec, EscapedConversionLosesNoByte) {
  for (int i = 0; i < 256; ++i) {
    for (int j = 0; j < 256; ++j) {
      // A backslash in the input is not escaped, so it could be mistaken below for the start of an
      // escape.
      if (i == 0x5C || j == 0x5C) continue;
      // The closing 'z' gives a lead byte in second place something to pair with.
      const std::string sjis = {static_cast<char>(i), static_cast<char>(j), 'z'};
      const std::string utf8 = SjisToEscapedUtf8(sjis);
      ASSERT_EQ(utf8.find(kUtf8Replacement), std::string::npos) << i << " " << j;
      size_t bytes = 0;
      std::string run;
      // Counts lengths instead of comparing bytes, since a duplicate code may encode back to
      // another of the same length. For 85 40 7A the output is two escapes and "z": 1 + 1 + 1 = 3.
      for (size_t k = 0; k < utf8.size();) {
        if (utf8.compare(k, 2, "\\x") == 0) {
          bytes += Utf8ToSjis(run).size() + 1;
          run.clear();
          // An escape is four characters long: backslash, x and two hex digits.
          k += 4;
        } else {
          run += utf8[k++];
        }
      }
      bytes += Utf8ToSjis(run).size();
      ASSERT_EQ(bytes, sjis.size()) << i << " " << j << ": " << utf8;
    }
  }
}

TEST(Codec, DecodedTextIsAlwaysValidUtf8) {
  std::string all;
  for (int i = 0; i < 256; ++i) {
    for (int j = 0; j < 256; j += 7) {
      all += static_cast<char>(i);
      all += static_cast<char>(j);
    }
  }
  std::string utf8 = SjisToUtf8(all);
  // Keeps the walk below from passing on empty or badly shortened output.
  EXPECT_GT(utf8.size(), all.size() / 2);
  for (size_t i = 0; i < utf8.size();) {
    size_t n = 1;
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0) n = 4; else if (c >= 0xE0) n = 3; else if (c >= 0xC0) n = 2;
    ASSERT_LE(i + n, utf8.size());
    // A continuation byte in lead position got length 1 above and is refused here, as are C0 and
    // C1, which only begin overlong forms.
    ASSERT_TRUE(c < 0x80 || (c >= 0xC2 && c <= 0xF4)) << "at " << i;
    for (size_t k = 1; k < n; ++k) {
      ASSERT_EQ(static_cast<unsigned char>(utf8[i + k]) & 0xC0, 0x80) << "at " << i;
    }
    i += n;
  }
}

}  // namespace
}  // namespace zelkova
