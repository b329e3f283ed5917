#include "database/pedigree.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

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
  // The names of the sires and of the dams apart, each name's places
  // together, lowest index first: one sort instead of comparing every pair.
  struct Place {
    size_t side;  // 1 a sire, 0 a dam
    std::string_view name;
    uint32_t index;
    // By length first: most names differ in it, and then no byte is compared.
    bool operator<(const Place& o) const {
      const size_t length = name.size(), other = o.name.size();
      return std::tie(side, length, name, index) < std::tie(o.side, other, o.name, o.index);
    }
    bool SameHorse(const Place& o) const { return side == o.side && name == o.name; }
  };
  std::vector<Place> places;
  places.reserve(n);
  for (size_t i = 1; i < n; ++i) {
    const std::string& name = pedigree.Name(i);
    // 未登録 is no horse; neither is the empty name of an unreadable record.
    if (!name.empty() && name != dbformat::kUnregistered)
      places.push_back({i % 2, name, uint32_t(i)});
  }
  std::sort(places.begin(), places.end());
  // Each name that stands twice or more, by its lowest index: the groups
  // are numbered in that order.
  std::vector<std::pair<uint32_t, size_t>> firsts;  // lowest index, first place
  for (size_t k = 0; k + 1 < places.size(); ++k) {
    if (places[k].SameHorse(places[k + 1]) && (k == 0 || !places[k - 1].SameHorse(places[k])))
      firsts.emplace_back(places[k].index, k);
  }
  std::sort(firsts.begin(), firsts.end());
  for (size_t g = 0; g < firsts.size(); ++g) {
    const size_t first = firsts[g].second;
    for (size_t k = first; k < places.size() && places[k].SameHorse(places[first]); ++k)
      groups[places[k].index] = uint16_t(g + 1);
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
