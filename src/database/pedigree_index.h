// Ancestor indexes of the pedigree arrays. Index 0 is the subject; the sire
// of index i is at 2i + 1 and its dam at 2i + 2, so odd indexes are sires
// and even ones from 2 on dams, and generation g (1 = the parents) holds
// the indexes 2^g - 1 to 2^(g+1) - 2.
#pragma once

#include <cstddef>

namespace zelkova {

// Generations the chart's operations and the outputs of the Parts build,
// and the crosses are listed over.
inline constexpr int kMinGenerations = 2;
inline constexpr int kMaxGenerations = 7;
// The deepest pedigree a build makes: 8191 ancestors.
inline constexpr int kMaxPedigreeGenerations = 12;
// Generations of the chart on screen: five by default (the moves, Back and
// Forward build the chart's depth), up to nine.
inline constexpr int kChartGenerations = 5;
inline constexpr int kMaxChartGenerations = 9;
// Generations the pedigree text file is written for.
inline constexpr int kMinTextGenerations = 3;
inline constexpr int kMaxTextGenerations = 7;

// The generation of an index: 0 for the subject, 1 for indexes 1 and 2,
// ... 7 for 127 to 254, ... 12 for 4095 to 8190.
constexpr int GenerationOfIndex(int index) {
  int generation = 0;
  for (int n = index + 1; n > 1; n >>= 1) ++generation;
  return generation;
}

// Whether an index is a sire (odd) rather than a dam.
constexpr bool IsSire(int index) { return index % 2 == 1; }

// Whether an index lies in the first half of its generation, the sire's
// side of the subject. The subject counts as the sire's side.
constexpr bool IsSireSide(int index) {
  const int g = GenerationOfIndex(index);
  return g == 0 || index < (1 << g) - 1 + (1 << (g - 1));
}

// Entries of a pedigree of `generations` generations: 7, 15, ... 255, ... 8191.
constexpr size_t EntryCount(int generations) { return (size_t(1) << (generations + 1)) - 1; }

// `generations` held to the range of a build, 2 to 7.
constexpr int ClampGenerations(int generations) {
  return generations < kMinGenerations   ? kMinGenerations
         : generations > kMaxGenerations ? kMaxGenerations
                                         : generations;
}

// `generations` held to the range of any build, 2 to 12.
constexpr int ClampPedigreeGenerations(int generations) {
  return generations < kMinGenerations           ? kMinGenerations
         : generations > kMaxPedigreeGenerations ? kMaxPedigreeGenerations
                                                 : generations;
}

// Whether the pedigree text file can be written for `generations`.
constexpr bool IsTextGenerations(int generations) {
  return generations >= kMinTextGenerations && generations <= kMaxTextGenerations;
}

}  // namespace zelkova
