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

// The name with its single-byte letters in upper case. The trail byte of a
// double-byte character may look like a letter, so it is passed over.
std::string UpperSingleBytes(const std::string& name) {
  std::string upper = name;
  for (size_t i = 0; i < upper.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(upper[i]);
    if (IsSjisLeadByte(b)) {
      ++i;
    } else if (IsLower(b)) {
      upper[i] = static_cast<char>(b - 'a' + 'A');
    }
  }
  return upper;
}

bool SmallWordAt(const std::string& name, size_t at) {
  for (const char* word : kSmallWords)
    if (name.compare(at, std::char_traits<char>::length(word), word) == 0) return true;
  return false;
}

}  // namespace

std::string FormatHorseName(std::string name) {
  if (name.empty() || !IsLower(static_cast<uint8_t>(name[0]))) return name;
  const std::string upper = UpperSingleBytes(name);
  std::string result;
  result.reserve(name.size());
  bool cap = true;
  for (size_t i = 0; i < name.size(); ++i) {
    result.push_back(cap ? upper[i] : name[i]);
    cap = false;
    if (name[i] == '.') cap = true;
    if (name[i] == ' ') cap = !SmallWordAt(name, i + 1);
  }
  const size_t n = sizeof kFinalNumeral - 1;
  if (upper.size() >= n && upper.compare(upper.size() - n, n, kFinalNumeral) == 0)
    result.replace(result.size() - n, n, kFinalNumeral);
  return result;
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
