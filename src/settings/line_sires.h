// The line sires (系統) of the chart's colours, kept in the settings file's
// section "Sire Lines" in the order the user gave them: entry n (1 to 32)
// is the key "Line<n>" = "POS,RRGGBB,NAME" (the stallion's record
// position, its line's colour as six hexadecimal digits, its display name
// as the list shows it), and "Count" says how many entries are in use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelkova {

class CProfile;

struct LineSire {
  uint32_t pos = 0;     // record position in the stallion file
  uint32_t rgb = 0;     // 0xRRGGBB
  std::string name;     // display name, Shift-JIS
  bool operator==(const LineSire&) const = default;
};

// The entries kept, in order: at most 32; an entry that does not read as
// one (edited by hand, cut short, a colour that is no six hexadecimal
// digits) is left out, and so is a later entry of a position already
// listed.
std::vector<LineSire> ReadLineSires(const CProfile& profile);

// Replaces the kept entries by the first 32 of `sires`, in one write of
// the settings file. False when it could not be written.
bool WriteLineSires(CProfile& profile, const std::vector<LineSire>& sires);

// The record positions of `sires`, in order.
std::vector<uint32_t> LinePositions(const std::vector<LineSire>& sires);

}  // namespace zelkova
