// The stored form of horse names, made from typed or source text. Stored
// names are half-width katakana (voicing marks as separate bytes) and
// lower-case ASCII, so that their first byte falls into a section of the
// name chain; the database builder and the horse name dialog both pass
// names through here before they store or look them up.
#pragma once

#include <string>
#include <string_view>

namespace zelkova {

// Normalises Shift-JIS text to the stored form:
// - full-width katakana and hiragana become half-width katakana, a voiced
//   or semi-voiced kana two bytes (ガ -> ｶﾞ, パ -> ﾊﾟ, ヴ -> ｳﾞ), small kana
//   small half-width kana; ー ・ 「 」 。 、 ゛ ゜ their half-width forms;
// - full-width Latin letters and ASCII capitals become lower-case ASCII;
//   full-width digits and the full-width space become ASCII.
// A name that holds a kanji is kept as written, whole (金色の風 stays as it
// is). Everything else (text already in stored form, kanji, ヮ ヰ ヱ ヵ ヶ and
// other characters without a half-width form, a lead byte cut off at the
// end) is kept byte for byte.
std::string NormalizeName(std::string_view sjis);

// Typed text (the horse name dialog's name box, a name given to a tool) in
// stored form: every run of double-byte or half-width characters goes
// through NormalizeName; ASCII is kept as typed, so that a capital first
// letter can still be told apart; a full-width capital first letter
// becomes its ASCII capital.
std::string NormalizeTypedName(std::string_view sjis);

}  // namespace zelkova
