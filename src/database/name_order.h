// The order of the name chain as the lookups walk it: the class of a name's
// first byte (which section of the chain holds it), the half of a section
// where a walk starts, and how a stored name stands against typed text.
#pragma once

#include <cstdint>
#include <string>

namespace zelkova {

// The classes of a first byte, in the order of the chain's sections.
enum class NameClass {
  kKana,       // 0xA1-0xDF: half-width katakana
  kLatin,      // 0x41-0x7E: letters and the signs among them
  kDigitSign,  // 0x20-0x3F: blank, digits and signs
  kOther,      // everything else: double-byte characters, control bytes
};
NameClass CharClass(uint8_t b);

// Whether the second byte of a text of class `cls` lies in the first half
// of its section (katakana before "ﾊ", letters before "n"), where a walk
// goes forwards from the section's start; otherwise it goes backwards from
// its end. Bytes of other classes always lie in the first half.
bool InFirstHalf(uint8_t second, NameClass cls);

// How a stored name stands against the typed text, its bytes compared as
// unsigned numbers and a shorter name padded with blanks to the text's
// length.
enum class NameOrder {
  kEqual,       // the name is the text
  kAfter,       // the name sorts after every name that begins with the text
  kBeginsWith,  // the name begins with the text (and is longer)
  kBefore,      // the name sorts before the text
};
NameOrder CompareNames(const std::string& typed, const std::string& name);

}  // namespace zelkova
