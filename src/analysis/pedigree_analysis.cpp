// The analysis of a deep pedigree: its crosses with their sides and exact
// shares, both coefficients and the ancestors known per generation.
#include "analysis/pedigree_analysis.h"

#include <algorithm>
#include <utility>

#include "analysis/ancestor_graph.h"
#include "analysis/cross_analysis.h"
#include "analysis/inbreeding.h"
#include "database/pedigree.h"

namespace zelkova {

namespace {

// "×"
constexpr char kTimes[] = "\x81\x7E";
// "父内包" and "母内包"
constexpr char kSireOwn[] = "\x95\x83\x93\xE0\x95\xEF";
constexpr char kDamOwn[] = "\x95\xEA\x93\xE0\x95\xEF";

// Takes the front of m_aIndex as the lowest index, so the list must hold at least one entry and
// start with its smallest. Name, year and sex come from that one occurrence; the sides and the
// share come from all of them.
AnalysedCross CrossOf(const Pedigree& pedigree, const RepeatedAncestor& repeated) {
  AnalysedCross cross;
  cross.m_nGroup = repeated.m_nGroup;
  cross.m_nFirstIndex = repeated.m_aIndex.front();
  const size_t first = size_t(cross.m_nFirstIndex);
  cross.m_strName = pedigree.Name(first);
  cross.m_nYear = pedigree.Year(first);
  cross.m_bMale = IsSire(cross.m_nFirstIndex);
  for (int index : repeated.m_aIndex) {
    const int generation = GenerationOfIndex(index);
    (IsSireSide(index) ? cross.m_aSireSide : cross.m_aDamSide).push_back(generation);
    // Occurrences in generations 4 and 5 on one side and 3 on the other add 256 + 128 + 512 = 896
    // of 4096, which is 21.875 %. A generation above kShareShift would make the shift count
    // negative.
    cross.m_nShare += uint32_t(1) << (kShareShift - generation);
  }
  std::sort(cross.m_aSireSide.begin(), cross.m_aSireSide.end());
  std::sort(cross.m_aDamSide.begin(), cross.m_aDamSide.end());
  cross.m_nSource = cross.m_aDamSide.empty()    ? CrossSource::kSire
                    : cross.m_aSireSide.empty() ? CrossSource::kDam
                                                : CrossSource::kMating;
  return cross;
}

// The places of each generation that hold a horse, and how many distinct
// horses they hold.
std::vector<GenerationCount> CountGenerations(const AncestorGraph& graph) {
  std::vector<GenerationCount> counts;
  // Generations start at 1, so 0 means not counted yet. Storing the generation number spares
  // clearing the vector for each generation.
  std::vector<int> seenIn(graph.Horses(), 0);  // the generation a horse was last counted in
  for (int g = 1; g <= graph.m_nGenerations; ++g) {
    GenerationCount count;
    count.m_nGeneration = g;
    count.m_nPlaces = uint32_t(1) << g;
    for (size_t i = EntryCount(g - 1); i < EntryCount(g); ++i) {
      const int horse = graph.HorseAt(i);
      // An empty place still counts in m_nPlaces, so it lowers the known percentage.
      if (horse < 0) continue;
      ++count.m_nKnown;
      if (seenIn[size_t(horse)] != g) ++count.m_nDistinct;
      seenIn[size_t(horse)] = g;
    }
    counts.push_back(count);
  }
  return counts;
}

}  // namespace

uint64_t PathCoefficientOf(const Pedigree& pedigree, int generations) {
  return PathCoefficientOf(pedigree, BuildAncestorGraph(pedigree, generations));
}

uint64_t PathCoefficientOf(const Pedigree& pedigree, const AncestorGraph& graph) {
  if (graph.Horses() == 0) return 0;
  if (graph.m_bConsistent && !graph.m_bLoop) return GraphPathCoefficient(graph);
  return TreePathCoefficient(GroupsOver(pedigree, graph.m_nGenerations));
}

double AncestorCoefficientOf(const Pedigree& pedigree, int generations) {
  return CoancestryOfParents(BuildAncestorGraph(pedigree, generations));
}

PedigreeAnalysis AnalysePedigree(const Pedigree& pedigree, int generations) {
  PedigreeAnalysis analysis;
  const AncestorGraph graph = BuildAncestorGraph(pedigree, generations);
  // Leaves m_nGenerations at 0, by which a caller can tell that there was no pedigree.
  if (graph.Horses() == 0) return analysis;
  // The depth the graph really has, not the one asked for, so that crosses, coefficients and
  // counts all cover the same generations.
  analysis.m_nGenerations = graph.m_nGenerations;
  for (const RepeatedAncestor& repeated : RepeatedAncestors(pedigree, graph.m_nGenerations))
    analysis.m_aCross.push_back(CrossOf(pedigree, repeated));
  // Stable, because equal shares must keep the order in which RepeatedAncestors lists them.
  std::stable_sort(
      analysis.m_aCross.begin(), analysis.m_aCross.end(),
      [](const AnalysedCross& a, const AnalysedCross& b) { return a.m_nShare > b.m_nShare; });
  analysis.m_nCoefficient = PathCoefficientOf(pedigree, graph);
  analysis.m_dAncestorCoefficient = CoancestryOfParents(graph);
  analysis.m_aGeneration = CountGenerations(graph);
  return analysis;
}

std::string SideFormText(const AnalysedCross& cross) {
  std::string text;
  for (const auto& [side, letter] :
       {std::pair{&cross.m_aSireSide, 'S'}, std::pair{&cross.m_aDamSide, 'D'}}) {
    for (int generation : *side) {
      // Tests the whole text, not the current side, so the sign also joins the last S to the first
      // D.
      if (!text.empty()) text += kTimes;
      text += std::to_string(generation) + letter;
    }
  }
  return text;
}

// For 384 and shift 12, scaled is 38400: the whole part is 9 with rest 1536, then the digits 3, 7
// and 5 leave rests 3072, 2048 and 0, giving "9.375". numerator * 100 must fit in 64 bits.
std::string ExactPercentText(uint64_t numerator, int shift) {
  // numerator * 100 / 2^shift: the whole percent, then one decimal digit
  // at a time until nothing is left (at most `shift` of them).
  const uint64_t scaled = numerator * 100;
  const uint64_t denominator = uint64_t(1) << shift;
  std::string text = std::to_string(scaled >> shift) + ".";
  uint64_t rest = scaled & (denominator - 1);
  // Ends because each multiplication by 10 brings one more factor of 2 into the rest, until
  // 2^shift divides it.
  for (int digits = 0; digits < 2 || rest != 0; ++digits) {
    rest *= 10;
    text += char('0' + (rest >> shift));
    rest &= denominator - 1;
  }
  return text;
}

std::string CrossSourceText(CrossSource source) {
  switch (source) {
    case CrossSource::kSire: return kSireOwn;
    case CrossSource::kDam: return kDamOwn;
    case CrossSource::kMating: break;
  }
  return std::string();
}

// Generation g has 2^g places, so its number serves as the shift: 31 known in generation 5 is
// 31/32, "96.88".
std::string KnownPercentText(const GenerationCount& count) {
  return CoefficientPercentText(count.m_nKnown, count.m_nGeneration);
}

std::string LossPercentText(const GenerationCount& count) {
  // Avoids dividing zero by zero.
  if (count.m_nKnown == 0) return FractionPercentText(0);
  // The unsigned difference cannot wrap, since CountGenerations raises m_nDistinct only together
  // with m_nKnown. 30 known with 27 distinct gives 3/30, "10.00".
  return FractionPercentText(double(count.m_nKnown - count.m_nDistinct) / count.m_nKnown);
}

}  // namespace zelkova
