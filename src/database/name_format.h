// The display form of stored horse names. English names are stored in
// lower case; the display capitalises every word except a few small words
// inside the name, a letter after a full stop, and a final numeral " II".
#pragma once

#include <string>

namespace zelkova {

// Title case for a name that begins with "a" to "z"; every other name
// (empty, katakana, kanji, digits) comes back unchanged. The result has
// the length of the name; double-byte characters are never altered.
std::string FormatHorseName(std::string name);

// The candidate-list line of a stored name: a blank and its display name.
std::string CandidateLine(const std::string& name);

}  // namespace zelkova
