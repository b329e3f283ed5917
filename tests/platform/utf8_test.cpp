// The one UTF-8 reader: well-formed characters with their code points, and
// the pieces of ill-formed text it takes one at a time.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zelkova {
namespace {

// When valid is false, code holds the value of the first byte and bytes the length of the piece
// taken, so a caller can step past it: "\xE3\x81" gives 0xE3 and 2.
struct Utf8Case {
  const char* what;
  std::string text;
  char32_t code;
  size_t bytes;
  bool valid;
};

TEST(Utf8, DecodesTheFirstCharacter) {
  // Some literals are split, as in "\x80" "a", because a hex escape would otherwise swallow the
  // letter after it. The NUL case needs the counted constructor, since a plain "\0" would make an
  // empty string.
  const Utf8Case cases[] = {
      {"ASCII", "a", U'a', 1, true},
      {"NUL", std::string(1, '\0'), 0, 1, true},
      {"two bytes", "é", U'é', 2, true},
      {"three bytes", "あx", U'あ', 3, true},
      {"half-width kana", "ﾃ", U'ﾃ', 3, true},
      {"four bytes", "😀", U'😀', 4, true},
      {"highest code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      {"continuation byte alone", "\x80" "a", 0x80, 1, false},
      {"never a first byte", "\xFF", 0xFF, 1, false},
      {"overlong two bytes", "\xC0\xAF", 0xC0, 1, false},
      {"overlong three bytes", "\xE0\x80\xAF", 0xE0, 1, false},
      {"surrogate", "\xED\xA0\x80", 0xED, 1, false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0xF4, 1, false},
      {"cut at the end", "\xE3\x81", 0xE3, 2, false},
      {"cut before ASCII", "\xE3\x81" "a", 0xE3, 2, false},
      {"cut before another character", "\xF0\x9F\x98" "あ", 0xF0, 3, false},
  };
  // Each call decodes from the start of the text only, so what follows the character, such as the
  // x after あ, must not change the result.
  for (const Utf8Case& c : cases) {
    const Utf8Char got = DecodeUtf8(c.text);
    EXPECT_EQ(got.code, c.code) << c.what;
    EXPECT_EQ(got.bytes, c.bytes) << c.what;
    EXPECT_EQ(got.valid, c.valid) << c.what;
  }
}

}  // namespace
}  // namespace zelkova
