// The year of a record as the chart, the cross lists and the pedigree text
// file print it.
#pragma once

#include <cstdint>
#include <string>

namespace zelkova {

// How the 16-bit year field is read: the chart prints it as a signed
// number, the cross lists and the text file as an unsigned one.
enum class YearSign { kSigned, kUnsigned };

// The year as "%4d" of its 16-bit value read with `sign`; empty for 0
// (no year).
std::string YearText(uint16_t year, YearSign sign);

}  // namespace zelkova
