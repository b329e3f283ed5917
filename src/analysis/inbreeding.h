// The inbreeding coefficient of a pedigree by Wright's path method, over
// the generations asked for (at most seven), as an exact fraction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelkova {

struct Pedigree;

// Every path term is (1/2)^(g1 + g2 - 1) with g1, g2 at most 7, so the
// coefficient is a whole number of 2^-13ths.
inline constexpr int kCoefficientShift = 13;

// The coefficient in 2^-13ths from the duplicate groups of a pedigree
// (GroupsOver; their count says how many generations they cover, at most
// seven are read, whose at most 127 groups a byte holds). Every pair of
// occurrences of one duplicate group, one on the sire's side and one on the
// dam's, adds (1/2)^(g1 + g2 - 1) when the path from the sire up to the one
// and down from the other to the dam meets no horse twice (horses compared
// by duplicate group; a mark of 0 is a horse of its own). The common ancestor's own inbreeding is not known
// within the built generations and is not counted.
uint64_t InbreedingCoefficient(const std::vector<uint8_t>& aDupGroup);

// The coefficient of the first `generations` generations of `pedigree`
// (held to the generations it holds, and to seven).
uint64_t CoefficientOf(const Pedigree& pedigree, int generations);

// The coefficient in percent, rounded half up to two decimals: 1/32
// (3.125 %) gives "3.13", 0 gives "0.00".
std::string CoefficientPercentText(uint64_t coefficient);

// "近交係数 3.91%（5代）" in Shift-JIS: the line under the cross table.
std::string CoefficientLine(uint64_t coefficient, int generations);

}  // namespace zelkova
