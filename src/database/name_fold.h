// The forgiving comparison of horse names: a fold that takes spellings a
// user easily mixes up as one, and an edit distance over Shift-JIS
// characters. One rule for the suggestions of the name lookup, zelkova-cli
// and the database builder's warnings about misspelled parents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelkova {

// A folded name: one element per character, a single byte as its value, a
// double-byte character as lead byte * 256 + trail byte.
using FoldedName = std::u16string;

// Folds a name in stored form (Shift-JIS):
// - the small kana ｧ ｨ ｩ ｪ ｫ ｯ ｬ ｭ ｮ become ｱ ｲ ｳ ｴ ｵ ﾂ ﾔ ﾕ ﾖ;
// - the prolonged-sound mark ｰ, the middle dot ･ and blanks are left out,
//   also their full-width forms ー ・ and the full-width blank (kept in
//   names written in kanji);
// - ｳﾞ becomes ﾌﾞ, and ｳﾞ followed by ｧ ｨ ｪ ｫ (small or large) becomes
//   ﾊﾞ ﾋﾞ ﾍﾞ ﾎﾞ;
// - ASCII capitals become lower case.
// Everything else is kept, character for character; a lead byte cut off
// at the end counts as a character of its own.
FoldedName FoldName(std::string_view sjis);

// FoldName into `out`, which has room for sjis.size() elements (a fold is
// never longer than the name's bytes); returns the elements written. Stops
// once `most` or more are written (ｳﾞ writes two at once).
size_t FoldNameInto(std::string_view sjis, char16_t* out, size_t most = SIZE_MAX);

// The number of edits (a character inserted, left out or replaced, or two
// neighbouring characters swapped) that turn `a` into `b`; maxEdits + 1
// when it takes more than maxEdits. Each character is edited at most once
// (a swapped pair is not edited again).
int EditDistance(std::u16string_view a, std::u16string_view b, int maxEdits);

// How near a typed text is to a name, in edits as EditDistance counts
// them, each maxEdits + 1 when more: to the whole name, and to the nearest
// of the name's beginnings (of any length, the whole name among them), so
// that `beginning` is never more than `whole`.
struct Nearness {
  int whole;
  int beginning;
};
Nearness NearnessOf(std::u16string_view typed, std::u16string_view name, int maxEdits);

// EditDistance of the folded forms of two names.
int NameDistance(std::string_view a, std::string_view b, int maxEdits);

// How many edits a name of `characters` characters may be away from
// another and still count as near it: 1 up to 5 characters, 2 up to 10,
// 3 beyond.
int NearEdits(size_t characters);

}  // namespace zelkova
