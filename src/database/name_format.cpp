#include "database/name_format.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/sjis_chars.h"

namespace zelkova {

namespace {

// Words that stay small inside a name, each with its trailing blank, in
// the order they are tested.
const char* const kSmallWords[] = {"a ", "to ", "de ", "for ", "and ", "the ", "of ", "in "};

const char kFinalNumeral[] = " II";

// The ASCII forms of the double-byte numerals Ⅰ to Ⅹ (0x87 0x54 to 0x87 0x5D).
const char* const kRomanSuffix[] = {" I", " II", " III", " IV", " V",
                                    " VI", " VII", " VIII", " IX", " X"};
constexpr uint8_t kRomanLead = 0x87;
constexpr uint8_t kRomanFirst = 0x54;
constexpr uint8_t kRomanLast = 0x5D;

bool IsLower(uint8_t b) { return b >= 'a' && b <= 'z'; }

uint8_t Upper(uint8_t b) { return IsLower(b) ? static_cast<uint8_t>(b - 'a' + 'A') : b; }

bool SmallWordAt(const std::string& name, size_t at) {
  for (const char* word : kSmallWords)
    if (name.compare(at, std::char_traits<char>::length(word), word) == 0) return true;
  return false;
}

}  // namespace

std::string FormatHorseName(std::string name) {
  if (name.empty() || !IsLower(static_cast<uint8_t>(name[0]))) return name;
  // In place: a letter is made capital only where a word begins, and the
  // words are found from the bytes after it, which are not changed yet.
  // The trail byte of a double-byte character may look like a letter, so
  // it is passed over.
  const size_t n = sizeof kFinalNumeral - 1;
  bool cap = true;
  bool trail = false;
  bool numeral = name.size() >= n;  // the last n bytes read " II" in capitals
  for (size_t i = 0; i < name.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(name[i]);
    const bool isTrail = trail;
    trail = !isTrail && IsSjisLeadByte(b);
    const uint8_t upper = isTrail ? b : Upper(b);
    if (i + n >= name.size() && numeral)
      numeral = upper == static_cast<uint8_t>(kFinalNumeral[i + n - name.size()]);
    if (cap) name[i] = static_cast<char>(upper);
    cap = false;
    if (b == '.') cap = true;
    if (b == ' ') cap = !SmallWordAt(name, i + 1);
  }
  if (numeral) name.replace(name.size() - n, n, kFinalNumeral);
  return name;
}

std::string CandidateLine(const std::string& name) {
  std::string line;
  line.reserve(name.size() + 1);
  line.push_back(' ');
  line.append(FormatHorseName(name));
  return line;
}

std::string ConvertRomanSuffix(std::string name) {
  const size_t length = name.size();
  if (length < 2) return name;
  const uint8_t lead = static_cast<uint8_t>(name[length - 2]);
  const uint8_t trail = static_cast<uint8_t>(name[length - 1]);
  // Only the last two bytes are looked at, as the stored names need.
  if (lead != kRomanLead || trail < kRomanFirst || trail > kRomanLast) return name;
  name.resize(length - 2);
  name += kRomanSuffix[trail - kRomanFirst];
  return name;
}

std::string DisplayHorseName(const std::string& stored) {
  return ConvertRomanSuffix(FormatHorseName(stored));
}

}  // namespace zelkova
