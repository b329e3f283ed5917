// The crosses of a pedigree: one entry per duplicate group of its first
// generations, in the order of each group's lowest index.
#include "analysis/cross_analysis.h"

#include <cstdio>
#include <string>
#include <vector>

namespace zelkova {

// Collects the indexes in one upward pass over the group marks, so each list comes out ascending.
// The scan starts at 1 and leaves out the subject; a mark of 0 belongs to no group.
std::vector<RepeatedAncestor> RepeatedAncestors(const Pedigree& pedigree, int generations) {
  const std::vector<uint16_t> groups = GroupsOver(pedigree, generations);
  std::vector<RepeatedAncestor> repeated;
  for (size_t i = 1; i < groups.size(); ++i) {
    const uint16_t group = groups[i];
    if (group == 0) continue;
    // Groups are numbered in the order of their lowest index.
    if (group > repeated.size()) repeated.push_back({group, {}});
    // Relies on group numbers running from 1 without a gap: the first meeting of group 3 finds two
    // entries, appends the third and uses slot 2. A skipped number would index past the end.
    repeated[group - 1].m_aIndex.push_back(int(i));
  }
  return repeated;
}

CrossList CrossesOf(const Pedigree& pedigree, int generations) {
  CrossList crosses;
  for (const RepeatedAncestor& ancestor : RepeatedAncestors(pedigree, generations)) {
    std::vector<int> sireSide;
    std::vector<int> damSide;
    unsigned blood = 0;
    for (int j : ancestor.m_aIndex) {
      const int generation = GenerationOfIndex(j);
      blood += HalvedBlood(generation);
      (IsSireSide(j) ? sireSide : damSide).push_back(generation);
    }
    // The index lists ascend, so the front is the lowest; name, year and sex all come from that
    // one occurrence.
    const int first = ancestor.m_aIndex.front();
    auto entry = std::make_unique<CCrossEntry>();
    entry->m_strName = pedigree.Name(size_t(first));
    entry->m_nYear = static_cast<int16_t>(pedigree.Year(size_t(first)));
    entry->m_nBlood = static_cast<uint16_t>(blood);
    entry->m_strPattern = MakeCrossPattern(sireSide, damSide);
    entry->m_nMale = IsSire(first) ? 1 : 0;
    crosses.push_back(std::move(entry));
  }
  return crosses;
}

void ClearCrossList(CrossList& crosses) {
  while (!crosses.empty()) crosses.pop_back();
}

uint16_t HalvedBlood(int generation) {
  if (generation < 1 || generation > kMaxPedigreeGenerations) return 0;
  uint16_t blood = 5000;
  // Truncating at each halving equals one truncated division by 2^(generation - 1): generation 9
  // gives 5000 / 256 = 19.
  for (int g = 1; g < generation; ++g) blood /= 2;
  return blood;
}

uint16_t BloodOfGeneration(int generation) {
  return generation <= kMaxGenerations ? HalvedBlood(generation) : 0;
}

std::string MakeCrossPattern(const std::vector<int>& sireSide, const std::vector<int>& damSide) {
  std::string pattern;
  for (size_t k = 0; k < sireSide.size(); ++k) {
    if (k > 0) pattern += '*';
    pattern += std::to_string(sireSide[k]);
  }
  if (!sireSide.empty() && !damSide.empty()) pattern += 'X';
  for (size_t k = 0; k < damSide.size(); ++k) {
    if (k > 0) pattern += crosstext::kDamJoiner;
    pattern += std::to_string(damSide[k]);
  }
  return pattern;
}

// Reads each character as one generation, so it covers 0 to 9 only: "10" would become generations
// 1 and 0.
std::string MakeCrossPattern(const std::string& sireDigits, const std::string& damDigits) {
  const auto generations = [](const std::string& digits) {
    std::vector<int> list;
    for (char digit : digits) list.push_back(digit - '0');
    return list;
  };
  return MakeCrossPattern(generations(sireDigits), generations(damDigits));
}

std::string PercentText(uint16_t blood) {
  char text[32];
  // The largest uint16_t, 65535, gives 655.35 and still fits the width of six; 625 gets two
  // leading blanks.
  std::snprintf(text, sizeof text, "%6.2f", blood * 0.01);
  return text;
}

}  // namespace zelkova
