#include "database/shown_name.h"

#include <iterator>

#include "database/name_normalize.h"
#include "platform/sjis_chars.h"

namespace zelkova {

namespace {

// The numerals Ⅰ to Ⅹ (0x87 0x54 to 0x87 0x5D) as the pedigree shows them
// after a blank, in lower case.
const char* const kNumerals[] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x"};
constexpr char kNumeralLead = '\x87';
constexpr unsigned char kNumeralFirst = 0x54;

bool IsLatin(unsigned char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

// Single-byte capitals in lower case; double-byte characters kept, also
// a trail byte that looks like a letter.
std::string LowerSingleBytes(std::string s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (IsSjisLeadByte(b))
      ++i;
    else if (b >= 'A' && b <= 'Z')
      s[i] = static_cast<char>(b - 'A' + 'a');
  }
  return s;
}

// The name with a final blank and ASCII numeral (in either case) turned
// into the double-byte numeral; "" when it has none.
std::string WithDoubleByteNumeral(const std::string& name) {
  const size_t blank = name.rfind(' ');
  if (blank == std::string::npos || blank == 0) return std::string();
  const std::string numeral = LowerSingleBytes(name.substr(blank + 1));
  for (size_t k = 0; k < std::size(kNumerals); ++k) {
    if (numeral != kNumerals[k]) continue;
    return name.substr(0, blank) + kNumeralLead + static_cast<char>(kNumeralFirst + k);
  }
  return std::string();
}

}  // namespace

std::vector<std::string> StoredFormsOfShownName(std::string_view sjis) {
  std::string stored = NormalizeTypedName(sjis);
  if (!stored.empty() && IsLatin(static_cast<unsigned char>(stored[0])))
    stored = LowerSingleBytes(std::move(stored));
  std::vector<std::string> forms{stored};
  std::string numeral = WithDoubleByteNumeral(stored);
  if (!numeral.empty()) forms.push_back(std::move(numeral));
  return forms;
}

}  // namespace zelkova
