/*
 * Places names by unsigned byte value: the section of a first byte, the half of that section, then
 * a stored name against typed text.
 */
#include "database/name_order.h"

namespace zelkova {

// 0x40 and 0x7F lie outside the ranges and so give kOther.
NameClass CharClass(uint8_t b) {
  if (b >= 0xA1 && b <= 0xDF) return NameClass::kKana;
  if (b >= 0x41 && b <= 0x7E) return NameClass::kLatin;
  if (b >= 0x20 && b <= 0x3F) return NameClass::kDigitSign;
  return NameClass::kOther;
}

bool InFirstHalf(uint8_t second, NameClass cls) {
  // From "ﾊ" on, sound marks included; from "n" on.
  if (cls == NameClass::kKana && second > 0xC9) return false;
  if (cls == NameClass::kLatin && second > 0x6D) return false;
  return true;
}

NameOrder CompareNames(const std::string& typed, const std::string& name) {
  if (name == typed) return NameOrder::kEqual;
  std::string padded = name;
  // With the blanks, "ab" counts as beginning with a typed "ab ", though it is shorter.
  if (padded.size() < typed.size()) padded.resize(typed.size(), ' ');
  if (padded.compare(0, typed.size(), typed) == 0) return NameOrder::kBeginsWith;
  for (size_t i = 0; i < typed.size(); ++i) {
    // Where plain char is signed, kana bytes would otherwise sort before ASCII.
    const auto a = static_cast<unsigned char>(padded[i]);
    const auto b = static_cast<unsigned char>(typed[i]);
    if (a != b) return a < b ? NameOrder::kBefore : NameOrder::kAfter;
  }
  return NameOrder::kAfter;  // not reached: the prefixes differ somewhere
}

}  // namespace zelkova
