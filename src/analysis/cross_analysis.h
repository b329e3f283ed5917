// Inbreeding crosses as functions of a pedigree: the repeated ancestors of
// its first generations, the cross list made of them, the blood table, the
// pattern text and the percentage text (the generation and side of an
// ancestor index are in database/pedigree_index.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/cross_entry.h"
#include "database/pedigree.h"
#include "database/pedigree_index.h"

namespace zelkova {

// One ancestor that stands more than once within the first generations of
// a pedigree: its duplicate group over those generations and every index
// where it stands, the lowest first.
struct RepeatedAncestor {
  uint16_t m_nGroup = 0;
  std::vector<int> m_aIndex;
};

// The repeated ancestors of the first `generations` generations of
// `pedigree` (held to the generations it holds), in group order.
std::vector<RepeatedAncestor> RepeatedAncestors(const Pedigree& pedigree, int generations);

// The cross list of the first `generations` generations: one entry per
// repeated ancestor, in group order, with the name and year of its lowest
// index, the blood of every occurrence summed (BloodOfGeneration, and
// HalvedBlood beyond seven generations), the pattern of the generations
// on each side, and whether it is a sire.
CrossList CrossesOf(const Pedigree& pedigree, int generations);

// Empties `crosses`, destroying the entries from the last to the first.
void ClearCrossList(CrossList& crosses);

// Blood share of one appearance in `generation` (1 to 7), in hundredths of
// a percent: 5000 halved and truncated per generation (5 -> 312, 6 -> 156,
// 7 -> 78). 0 for any other generation.
uint16_t BloodOfGeneration(int generation);
// The same halving for generations 1 to 12 (8 -> 39, ... 12 -> 2); 0 for
// any other generation.
uint16_t HalvedBlood(int generation);

// The pattern text: sire-side digits joined by "*", then "X" when both
// sides have digits, then dam-side digits joined by the half-width middle
// dot (0xA5). Sire 4 and 5 with dam 4 give "4*5X4".
std::string MakeCrossPattern(const std::string& sireDigits, const std::string& damDigits);
// The same with the generations as numbers, so that a generation of ten or
// more is written whole: sire 9 and 10 with dam 11 give "9*10X11".
std::string MakeCrossPattern(const std::vector<int>& sireSide, const std::vector<int>& damSide);

// A blood share as a percentage, "%6.2f" of blood * 0.01: 1875 -> " 18.75".
std::string PercentText(uint16_t blood);

// Shift-JIS texts of the cross listing.
namespace crosstext {
// ･ (half-width middle dot): joins the dam-side digits.
inline constexpr char kDamJoiner[] = "\xA5";
// " Cross List 0%以上": the listing's title after the horse.
inline constexpr char kCrossList[] = " Cross List 0%\x88\xC8\x8F\xE3";
}  // namespace crosstext

}  // namespace zelkova
