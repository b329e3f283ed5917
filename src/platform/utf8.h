// The one reader of UTF-8 text's characters, for every layer that looks at
// UTF-8 one character at a time (the codec's replacement of what it cannot
// convert, the tools' terminal widths, the CSV sources' checks).
#pragma once

#include <cstddef>
#include <string_view>

namespace zelkova {

struct Utf8Char {
  char32_t code = 0;   // the code point; the first byte when not well formed
  size_t bytes = 1;    // the bytes it takes, 1 to 4
  bool valid = false;  // well formed: the shortest form, no surrogate, at most U+10FFFF
};

// The character at the start of `text`, which must not be empty. A
// sequence that is not well formed takes the bytes that begin one and
// could have gone on (at least one, "\xE3\x81" of a cut "\xE3\x81\x82"
// is one piece): each such piece is one character to replace, as Unicode
// recommends, so the characters after it stay whole.
Utf8Char DecodeUtf8(std::string_view text);

}  // namespace zelkova
