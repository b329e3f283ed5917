// The inbreeding coefficient of a pedigree by Wright's path method, as an
// exact fraction: over at most seven generations as the cross table shows
// it, over up to twelve for the analysis of a deep pedigree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelkova {

struct Pedigree;

// Every path term is (1/2)^(g1 + g2 - 1) with g1, g2 at most 7, so the
// coefficient is a whole number of 2^-13ths.
inline constexpr int kCoefficientShift = 13;
// Over up to twelve generations, (1/2)^(g1 + g2 - 1) with g1, g2 at most 12:
// the deep sums are whole numbers of 2^-23ths.
inline constexpr int kPathShift = 23;

// The coefficient in 2^-13ths from the duplicate groups of a pedigree
// (GroupsOver; their count says how many generations they cover, at most
// seven are read, whose at most 127 groups a byte holds). Every pair of
// occurrences of one duplicate group, one on the sire's side and one on the
// dam's, adds (1/2)^(g1 + g2 - 1) when the path from the sire up to the one
// and down from the other to the dam meets no horse twice (horses compared
// by duplicate group; a mark of 0 is a horse of its own). The common ancestor's own inbreeding is not known
// within the built generations and is not counted.
uint64_t InbreedingCoefficient(const std::vector<uint8_t>& aDupGroup);

// The same sum over the duplicate groups of up to twelve generations (the
// first EntryCount(12) are read), in 2^-23ths (kPathShift): a pair
// through generations g1 and g2 adds 2^(23 - g1 - g2 + 1).
uint64_t TreePathCoefficient(const std::vector<uint16_t>& groups);

// The coefficient of the first `generations` generations of `pedigree`
// (held to the generations it holds, and to seven).
uint64_t CoefficientOf(const Pedigree& pedigree, int generations);

// The coefficient in percent, rounded half up to two decimals: 1/32
// (3.125 %) gives "3.13", 0 gives "0.00". `shift` says how many bits of
// fraction the coefficient has (13 for CoefficientOf, 23 for the deep
// sums).
std::string CoefficientPercentText(uint64_t coefficient, int shift = kCoefficientShift);
// A fraction in percent, rounded half up to two decimals: 0.03125 gives
// "3.13".
std::string FractionPercentText(double fraction);

// "近交係数 3.91%（5代）" in Shift-JIS: the line under the cross table;
// `shift` as for CoefficientPercentText.
std::string CoefficientLine(uint64_t coefficient, int generations, int shift = kCoefficientShift);
// "祖先の近交を含む近交係数 4.02%（5代）" in Shift-JIS: the coefficient with
// the ancestors' own inbreeding, a fraction.
std::string AncestorCoefficientLine(double fraction, int generations);

}  // namespace zelkova
