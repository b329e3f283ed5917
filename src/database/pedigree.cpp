#include "database/pedigree.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "database/pedigree_index.h"

namespace zelkova {

const Ancestor& Pedigree::At(size_t index) const {
  static const Ancestor kNone;
  return index < m_aAncestor.size() ? m_aAncestor[index] : kNone;
}

std::vector<uint16_t> DuplicateGroups(const Pedigree& pedigree, int generations) {
  const int held = std::min(generations, pedigree.m_nGenerations);
  const size_t n = held < 0 ? 0 : std::min(EntryCount(held), pedigree.Size());
  std::vector<uint16_t> groups(n, 0);
  // The sires' names and the dams' names apart: how often each occurs.
  std::unordered_map<std::string_view, unsigned> count[2];
  const auto counted = [&pedigree](size_t i) {
    const std::string& name = pedigree.Name(i);
    // 未登録 is no horse; neither is the empty name of an unreadable record.
    return !name.empty() && name != dbformat::kUnregistered;
  };
  for (size_t i = 1; i < n; ++i)
    if (counted(i)) ++count[i % 2][pedigree.Name(i)];
  // Numbered as met in index order: the first index of a group comes first.
  std::unordered_map<std::string_view, uint16_t> number[2];
  uint16_t last = 0;
  for (size_t i = 1; i < n; ++i) {
    if (!counted(i) || count[i % 2][pedigree.Name(i)] < 2) continue;
    uint16_t& group = number[i % 2][pedigree.Name(i)];
    if (group == 0) group = ++last;
    groups[i] = group;
  }
  return groups;
}

std::vector<uint16_t> GroupsOver(const Pedigree& pedigree, int generations) {
  if (generations < pedigree.m_nGenerations) return DuplicateGroups(pedigree, generations);
  const size_t n =
      generations < 0 ? 0 : std::min(EntryCount(pedigree.m_nGenerations), pedigree.Size());
  std::vector<uint16_t> groups(n);
  for (size_t i = 0; i < n; ++i) groups[i] = pedigree.DupGroup(i);
  return groups;
}

void MarkDuplicateAncestors(Pedigree& pedigree) {
  const std::vector<uint16_t> groups = DuplicateGroups(pedigree, pedigree.m_nGenerations);
  for (size_t i = 0; i < pedigree.m_aAncestor.size(); ++i)
    pedigree.m_aAncestor[i].m_nDupGroup = i < groups.size() ? groups[i] : 0;
}

}  // namespace zelkova
