// Conversion between the Shift-JIS (code page 932) byte strings that the
// core holds and UTF-8, used only at the edges: file names on disk and the
// command-line tools' terminal output. The GUI converts with Qt's own codec.
#pragma once

#include <string>
#include <string_view>

namespace zelkova {

// U+FFFD, the replacement character, in UTF-8.
inline constexpr char kUtf8Replacement[] = "\xEF\xBF\xBD";

// Converts Shift-JIS bytes to UTF-8. A byte sequence that is not valid
// Shift-JIS is replaced by kUtf8Replacement, so the result is always valid
// UTF-8.
std::string SjisToUtf8(std::string_view sjis);

// Converts Shift-JIS bytes to UTF-8 without losing one: what is no
// Shift-JIS text is written as "\xHH" per byte (a lead byte without a
// trail byte, 0x80, 0xA0, 0xFD-0xFF, and both bytes of a pair that code
// page 932 leaves unassigned). Everything else, a single-byte "\" and
// the control bytes included, is converted as it stands: text that is to
// be read back has them escaped first (zelkova-cli's EscapeText), so that
// no escape is taken for a name's own bytes.
std::string SjisToEscapedUtf8(std::string_view sjis);

// Converts UTF-8 text to Shift-JIS. Returns false (and leaves *out with what
// could be converted, unconvertible characters as '?') when a character has
// no Shift-JIS form or the input is not valid UTF-8.
bool Utf8ToSjis(std::string_view utf8, std::string* out);

// Convenience form: unconvertible characters become '?'.
std::string Utf8ToSjis(std::string_view utf8);

}  // namespace zelkova
