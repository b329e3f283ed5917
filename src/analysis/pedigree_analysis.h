// The analysis of a deep pedigree, beside the cross table: for the first
// generations of a pedigree (five to twelve in the viewer), each repeated
// ancestor with the generations of its occurrences on each side, its exact
// share and whether it lies in one parent's pedigree only; the coefficient
// of inbreeding as the cross table sums it and the one that counts each
// common ancestor's own inbreeding; and per generation the ancestors known
// and how many of them are distinct horses.
//
// Texts are Shift-JIS, for the dialog and the command-line tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/pedigree_index.h"

namespace zelkova {

struct AncestorGraph;
struct Pedigree;

// The depths the analysis dialog offers.
inline constexpr int kMinAnalysisGenerations = 5;
inline constexpr int kMaxAnalysisGenerations = kMaxPedigreeGenerations;
// Exact shares are counted in 2^-12ths of the subject's genes: an
// occurrence in generation g brings 2^(12 - g).
inline constexpr int kShareShift = 12;

// Whose pedigree holds every occurrence of a cross: the sire's alone (父内包,
// the sire's own cross), the dam's alone (母内包), or both, a cross this
// mating makes.
enum class CrossSource { kMating, kSire, kDam };

struct AnalysedCross {
  uint16_t m_nGroup = 0;  // its duplicate group over the generations analysed
  int m_nFirstIndex = 0;  // its lowest index
  std::string m_strName;  // display name, from the lowest index
  uint16_t m_nYear = 0;   // year of the lowest index; 0 = none
  bool m_bMale = false;   // a sire (odd indexes)
  // The generations of its occurrences on the sire's and on the dam's
  // side, ascending.
  std::vector<int> m_aSireSide;
  std::vector<int> m_aDamSide;
  uint32_t m_nShare = 0;  // exact share in 2^-12ths: the sum of 2^(12 - g)
  CrossSource m_nSource = CrossSource::kMating;
};

// The ancestors of one generation.
struct GenerationCount {
  int m_nGeneration = 0;
  uint32_t m_nPlaces = 0;    // 2^g
  uint32_t m_nKnown = 0;     // places that hold a horse (not empty, not 未登録)
  uint32_t m_nDistinct = 0;  // distinct horses among them
};

struct PedigreeAnalysis {
  int m_nGenerations = 0;  // the generations analysed; 0 for no pedigree
  // The repeated ancestors, the largest share first; equal shares in the
  // order of their lowest index.
  std::vector<AnalysedCross> m_aCross;
  // Wright's sum over the paths that meet only at the common ancestor, in
  // 2^-23ths (PathCoefficientOf).
  uint64_t m_nCoefficient = 0;
  // The sum that counts each common ancestor's own inbreeding, a fraction
  // (AncestorCoefficientOf).
  double m_dAncestorCoefficient = 0;
  // Generations 1 to m_nGenerations.
  std::vector<GenerationCount> m_aGeneration;
};

// The coefficient of the first `generations` generations of `pedigree`
// (held to the generations it holds, up to twelve) in 2^-23ths: the
// TreePathCoefficient of its groups, computed over the horses' graph
// (GraphPathCoefficient of ancestor_graph.h), which gives the same sum far
// sooner, unless a loop or a horse shown with other parents at another
// index asks for the pedigree's own lines.
uint64_t PathCoefficientOf(const Pedigree& pedigree, int generations);
// The same over `graph`, the BuildAncestorGraph of `pedigree`.
uint64_t PathCoefficientOf(const Pedigree& pedigree, const AncestorGraph& graph);

// The coefficient that counts each common ancestor's own inbreeding, as a
// fraction: the coancestry of the subject's sire and dam over the horses
// of the first `generations` generations, each with the parents the
// pedigree shows for it anywhere (CoancestryOfParents).
double AncestorCoefficientOf(const Pedigree& pedigree, int generations);

// The analysis of the first `generations` generations of `pedigree` (held
// to the generations it holds, at most twelve); empty for a pedigree not
// built.
PedigreeAnalysis AnalysePedigree(const Pedigree& pedigree, int generations);

// The occurrences of a cross in the S/D form: each generation followed by
// "S" (the sire's side) or "D" (the dam's side), the sire's side first,
// each side ascending, joined by "×": "4S×5S×3D", "5S×5S", "3D×4D".
std::string SideFormText(const AnalysedCross& cross);

// A fraction of `shift` bits (`numerator` / 2^shift) in percent, exactly:
// two decimals at least, more as long as they are not 0. 384 / 2^12 gives
// "9.375", 512 / 2^12 "12.50", 1 / 2^12 "0.0244140625".
std::string ExactPercentText(uint64_t numerator, int shift);

// "父内包", "母内包", or "" for a cross of the mating.
std::string CrossSourceText(CrossSource source);

// The known places of a generation in percent of its places, rounded half
// up to two decimals: "100.00", "99.98".
std::string KnownPercentText(const GenerationCount& count);
// The ancestor loss of a generation, the known places that repeat a horse
// of the same generation, in percent of the known places, rounded half up
// to two decimals; "0.00" when none is known.
std::string LossPercentText(const GenerationCount& count);

}  // namespace zelkova
