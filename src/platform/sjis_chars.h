// The Shift-JIS (code page 932) characters byte by byte: which bytes lead a
// double-byte character, which may stand second in one, which begin no
// character at all, and how a text is stepped through. Every reader of
// Shift-JIS bytes asks these; no other file states a range.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelkova {

// 0x81-0x9F and 0xE0-0xFC begin a double-byte character: the rows of the
// double-byte table lie there, and 0xA1-0xDF between them are the
// half-width katakana, characters of one byte.
constexpr bool IsSjisLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The second byte of a double-byte character is 0x40-0x7E or 0x80-0xFC:
// never a control byte, a blank, a digit or a sign below 0x40, never 0x7F
// (DEL), never 0xFD-0xFF, which no row of the table uses.
constexpr bool IsSjisTrailByte(unsigned char b) {
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// 0x80, 0xA0 and 0xFD-0xFF begin no character at all: they are neither a
// single-byte character nor a lead byte.
constexpr bool IsSjisStrayByte(unsigned char b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

// A lead byte followed by a trail byte: one well-formed double-byte
// character.
constexpr bool IsSjisPair(unsigned char lead, unsigned char trail) {
  return IsSjisLeadByte(lead) && IsSjisTrailByte(trail);
}

// The bytes of the character that begins at text[i] (i < size), the way a
// stored text is stepped through to change, measure or cut it: a lead
// byte takes the byte after it, whatever that is, so that nothing ever
// falls between the two; a lead byte that ends the text stands alone.
constexpr size_t SjisCharBytes(std::string_view text, size_t i) {
  return IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

}  // namespace zelkova
