/*
 * Converts the list of line sires to numbered settings entries and back. Reading takes the count
 * first, then parses one key per number and skips what fails; writing builds the same text form,
 * so a change of format must be made in both ParseEntry and WriteLineSires.
 */
#include "settings/line_sires.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "settings/keys.h"
#include "settings/profile.h"

namespace zelkova {
namespace {

constexpr size_t kColourDigits = 6;

std::string Key(size_t n) { return keys::kLineSire + std::to_string(n); }

// "POS,RRGGBB,NAME"; the name is the rest of the value, commas included.
bool ParseEntry(const std::string& text, LineSire* sire) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0) return false;
  // The digits must reach exactly to the comma: "12x," stops early, and a number too large for 32
  // bits gives an error.
  auto [end, ec] = std::from_chars(text.data(), text.data() + comma, sire->pos);
  if (ec != std::errc() || end != text.data() + comma) return false;
  const size_t colour = comma + 1;
  // The length test comes first so that the index of the second comma stays within the text.
  if (text.size() < colour + kColourDigits + 1 || text[colour + kColourDigits] != ',') return false;
  const char* first = text.data() + colour;
  auto [last, cec] = std::from_chars(first, first + kColourDigits, sire->rgb, 16);
  if (cec != std::errc() || last != first + kColourDigits) return false;
  sire->name = text.substr(colour + kColourDigits + 1);
  return !sire->name.empty();
}

}  // namespace

std::vector<LineSire> ReadLineSires(const CProfile& profile) {
  // A negative count reads as 0 and one above the maximum as the maximum.
  const int count = std::clamp(profile.GetProfileInt(keys::kSireLines, keys::kLineCount, 0), 0,
                               keys::kLineMax);
  std::vector<LineSire> sires;
  for (int n = 1; n <= count; ++n) {
    LineSire sire;
    if (!ParseEntry(profile.GetProfileString(keys::kSireLines, Key(size_t(n)), ""), &sire)) continue;
    // The earlier entry of a position wins.
    const bool listed = std::any_of(sires.begin(), sires.end(),
                                    [&](const LineSire& s) { return s.pos == sire.pos; });
    if (!listed) sires.push_back(sire);
  }
  return sires;
}

bool WriteLineSires(CProfile& profile, const std::vector<LineSire>& sires) {
  const size_t count = std::min(sires.size(), size_t(keys::kLineMax));
  std::vector<ProfileEntry> entries;
  for (size_t k = 0; k < count; ++k) {
    char colour[kColourDigits + 1];
    // The mask keeps the number to six digits, which fit the buffer with its NUL: 0xFF336699 gives
    // "336699".
    std::snprintf(colour, sizeof colour, "%06X", unsigned(sires[k].rgb & 0xFFFFFF));
    entries.push_back({keys::kSireLines, Key(k + 1),
                       std::to_string(sires[k].pos) + "," + colour + "," + sires[k].name});
  }
  // Going from 5 sires to 3 leaves Line4 and Line5 in the file; the count of 3 keeps them from
  // being read.
  entries.push_back({keys::kSireLines, keys::kLineCount, std::to_string(count)});
  return profile.WriteProfileStrings(entries);
}

std::vector<uint32_t> LinePositions(const std::vector<LineSire>& sires) {
  std::vector<uint32_t> positions;
  for (const LineSire& s : sires) positions.push_back(s.pos);
  return positions;
}

}  // namespace zelkova
