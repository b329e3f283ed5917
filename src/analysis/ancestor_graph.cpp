// The horse graph of a pedigree and the two coefficients read from it.
#include "analysis/ancestor_graph.h"

#include <algorithm>
#include <array>
#include <queue>
#include <string>
#include <utility>

#include "database/db_format.h"
#include "database/pedigree.h"
#include "database/pedigree_index.h"

namespace zelkova {

namespace {

// An empty name (an unreadable record) and 未登録 stand for no horse.
bool IsKnownName(const std::string& name) {
  return !name.empty() && name != dbformat::kUnregistered;
}

// Gives every horse of `graph` its place: a walk up from each horse not yet
// placed (the subject first), a horse placed once both its parents are. A
// parent met again while the walk is still above it closes a loop and is
// dropped.
void OrderHorses(AncestorGraph& graph) {
  const int n = int(graph.Horses());
  enum : uint8_t { kNew, kOnWay, kPlaced };
  std::vector<uint8_t> state(size_t(n), kNew);
  std::vector<std::pair<int, int>> way;  // a horse and the parent to look at next
  way.reserve(size_t(n));
  graph.m_aOrder.assign(size_t(n), -1);
  graph.m_aByOrder.clear();
  graph.m_aByOrder.reserve(size_t(n));
  for (int root = 0; root < n; ++root) {
    if (state[size_t(root)] != kNew) continue;
    state[size_t(root)] = kOnWay;
    way.emplace_back(root, 0);
    while (!way.empty()) {
      const int horse = way.back().first;
      const int slot = way.back().second++;
      if (slot < 2) {
        int& parent = slot == 0 ? graph.m_aSire[size_t(horse)] : graph.m_aDam[size_t(horse)];
        if (parent < 0) continue;
        if (state[size_t(parent)] == kOnWay) {
          parent = -1;
          graph.m_bLoop = true;
        } else if (state[size_t(parent)] == kNew) {
          state[size_t(parent)] = kOnWay;
          way.emplace_back(parent, 0);
        }
        continue;
      }
      state[size_t(horse)] = kPlaced;
      graph.m_aOrder[size_t(horse)] = int(graph.m_aByOrder.size());
      graph.m_aByOrder.push_back(horse);
      way.pop_back();
    }
  }
}

// A set of horses, hashed into 256 bits: two sets whose bits do not meet
// share no horse (the converse need not hold).
using HorseBits = std::array<uint64_t, 4>;

HorseBits BitOf(int horse) {
  HorseBits bits{};
  const unsigned k = (unsigned(horse) * 2654435761u) >> 24;
  bits[k >> 6] = uint64_t(1) << (k & 63);
  return bits;
}

void AddBits(HorseBits& into, const HorseBits& from) {
  for (size_t w = 0; w < into.size(); ++w) into[w] |= from[w];
}

bool Meet(const HorseBits& a, const HorseBits& b) {
  uint64_t common = 0;
  for (size_t w = 0; w < a.size(); ++w) common |= a[w] & b[w];
  return common != 0;
}

// A map from 64-bit keys (never ~0) to 64-bit values, open addressing: the
// path sum looks up tens of thousands of states of a deep pedigree.
class CFlatMemo {
 public:
  // Room for about `expected` keys before the first growth.
  explicit CFlatMemo(size_t expected) {
    size_t slots = kFirstSlots;
    while (slots < 2 * expected) slots *= 2;
    m_aKey.assign(slots, kEmpty);
    m_aValue.resize(slots);
  }

  const uint64_t* Find(uint64_t key) const {
    for (size_t slot = SlotOf(key);; slot = (slot + 1) & Mask()) {
      if (m_aKey[slot] == key) return &m_aValue[slot];
      if (m_aKey[slot] == kEmpty) return nullptr;
    }
  }
  void Put(uint64_t key, uint64_t value) {
    if (2 * (m_nCount + 1) > m_aKey.size()) Grow();
    Insert(key, value);
  }

 private:
  static constexpr uint64_t kEmpty = ~uint64_t(0);
  static constexpr size_t kFirstSlots = 1024;

  size_t Mask() const { return m_aKey.size() - 1; }
  size_t SlotOf(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & Mask(); }
  void Insert(uint64_t key, uint64_t value) {
    size_t slot = SlotOf(key);
    while (m_aKey[slot] != kEmpty) slot = (slot + 1) & Mask();
    m_aKey[slot] = key;
    m_aValue[slot] = value;
    ++m_nCount;
  }
  void Grow() {
    std::vector<uint64_t> keys(m_aKey.size() * 2, kEmpty);
    std::vector<uint64_t> values(keys.size());
    keys.swap(m_aKey);
    values.swap(m_aValue);
    m_nCount = 0;
    for (size_t k = 0; k < keys.size(); ++k)
      if (keys[k] != kEmpty) Insert(keys[k], values[k]);
  }

  std::vector<uint64_t> m_aKey;
  std::vector<uint64_t> m_aValue;
  size_t m_nCount = 0;
};

// The path sum of two horses, each with the steps its path may still take
// (its budget), by the recursion of the coancestry: the younger horse (the
// later in the order, never an ancestor of the other) is replaced by its
// sire and by its dam, each sum halved, until both are one horse. Two paths
// that share a horse meet there first, so every pair of paths counted meets
// no horse twice. A pair is 0 at once when the horses that either can still
// reach within its budget share none.
class CPathSum {
 public:
  // A deep pedigree's sum meets some ten states per horse.
  explicit CPathSum(const AncestorGraph& graph) : m_graph(graph), m_memo(graph.Horses() * 10) {
    const size_t n = graph.Horses();
    m_nLevels = std::max(graph.m_nGenerations, 1);
    m_aHeight.assign(n, 0);
    m_aReach.assign(n * size_t(m_nLevels), HorseBits{});
    for (int horse : graph.m_aByOrder) {  // parents first
      const int parents[2] = {graph.m_aSire[size_t(horse)], graph.m_aDam[size_t(horse)]};
      for (int b = 0; b < m_nLevels; ++b) {
        HorseBits& reach = Reach(horse, b);
        reach = BitOf(horse);
        for (int parent : parents)
          if (parent >= 0 && b > 0) AddBits(reach, Reach(parent, b - 1));
      }
      for (int parent : parents)
        if (parent >= 0)
          m_aHeight[size_t(horse)] =
              std::max(m_aHeight[size_t(horse)], m_aHeight[size_t(parent)] + 1);
    }
  }

  uint64_t Of(int x, int bx, int y, int by) {
    if (x < 0 || y < 0) return 0;
    if (x == y) return uint64_t(1) << (kPathShift - 1);  // (1/2)^1
    // A budget beyond the longest path up from a horse changes nothing.
    bx = std::min(bx, m_aHeight[size_t(x)]);
    by = std::min(by, m_aHeight[size_t(y)]);
    if (m_graph.m_aOrder[size_t(x)] > m_graph.m_aOrder[size_t(y)]) {
      std::swap(x, y);
      std::swap(bx, by);
    }
    if (by == 0 || !Meet(Reach(x, bx), Reach(y, by))) return 0;
    const uint64_t key = uint64_t(x) | uint64_t(bx) << 13 | uint64_t(y) << 17 | uint64_t(by) << 30;
    if (const uint64_t* known = m_memo.Find(key)) return *known;
    // Every term is (1/2)^(steps + 1) with at most 2 * 11 steps, a whole
    // number of 2^-23ths, so the halving is exact.
    const uint64_t sum = (Of(x, bx, m_graph.m_aSire[size_t(y)], by - 1) +
                          Of(x, bx, m_graph.m_aDam[size_t(y)], by - 1)) /
                         2;
    m_memo.Put(key, sum);
    return sum;
  }

 private:
  HorseBits& Reach(int horse, int budget) {
    return m_aReach[size_t(horse) * size_t(m_nLevels) + size_t(std::min(budget, m_nLevels - 1))];
  }

  const AncestorGraph& m_graph;
  int m_nLevels = 1;
  std::vector<int> m_aHeight;       // per horse: the longest path up from it
  std::vector<HorseBits> m_aReach;  // per horse and budget: the horses within reach
  CFlatMemo m_memo;
};

}  // namespace

AncestorGraph BuildAncestorGraph(const Pedigree& pedigree, int generations) {
  AncestorGraph graph;
  if (!pedigree.IsBuilt()) return graph;
  const int held =
      std::clamp(generations, 1, std::min(pedigree.m_nGenerations, kMaxPedigreeGenerations));
  graph.m_nGenerations = held;
  const std::vector<uint16_t> groups = GroupsOver(pedigree, held);
  const size_t n = std::min(groups.size(), EntryCount(held));
  graph.m_aHorseAt.assign(n, -1);
  std::vector<int> horseOfGroup;
  int horses = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && !IsKnownName(pedigree.Name(i))) continue;
    const uint16_t group = i > 0 ? groups[i] : 0;
    if (group == 0) {
      graph.m_aHorseAt[i] = horses++;
      continue;
    }
    if (group >= horseOfGroup.size()) horseOfGroup.resize(size_t(group) + 1, -1);
    int& horse = horseOfGroup[group];
    if (horse < 0) horse = horses++;
    graph.m_aHorseAt[i] = horse;
  }
  graph.m_aSire.assign(size_t(horses), -1);
  graph.m_aDam.assign(size_t(horses), -1);
  // The indexes whose parents the pedigree holds: all but the last generation.
  const size_t withParents = std::min(n, EntryCount(held - 1));
  for (size_t i = 0; i < withParents; ++i) {
    const int horse = graph.m_aHorseAt[i];
    if (horse < 0) continue;
    int& sire = graph.m_aSire[size_t(horse)];
    int& dam = graph.m_aDam[size_t(horse)];
    if (sire < 0) sire = graph.HorseAt(2 * i + 1);
    if (dam < 0) dam = graph.HorseAt(2 * i + 2);
  }
  for (size_t i = 0; i < withParents && graph.m_bConsistent; ++i) {
    const int horse = graph.m_aHorseAt[i];
    graph.m_bConsistent = horse < 0 || (graph.HorseAt(2 * i + 1) == graph.m_aSire[size_t(horse)] &&
                                        graph.HorseAt(2 * i + 2) == graph.m_aDam[size_t(horse)]);
  }
  OrderHorses(graph);
  return graph;
}

uint64_t GraphPathCoefficient(const AncestorGraph& graph) {
  if (graph.Horses() == 0) return 0;
  CPathSum sum(graph);
  const int budget = graph.m_nGenerations - 1;  // steps from a parent to the last generation
  return sum.Of(graph.m_aSire[0], budget, graph.m_aDam[0], budget);
}

double CoancestryOfParents(const AncestorGraph& graph) {
  const size_t n = graph.Horses();
  if (n == 0) return 0;
  // Each horse's coefficient F in the order, parents first, from
  // 1 + F_i = sum over i and its ancestors j of L_ij^2 D_j: L_ij the sum
  // over the paths from i up to j of (1/2)^steps, D_j the part of j's
  // genes its parents do not explain (1/2 - (F_sire + F_dam)/4 with both
  // parents, 3/4 - F_parent/4 with one, 1 with none).
  std::vector<double> inbreeding(n, 0.0), own(n, 1.0), share(n, 0.0);
  std::vector<HorseBits> ancestors(n, HorseBits{});  // each horse's ancestors and itself
  std::vector<char> queued(n, 0);
  std::priority_queue<int> youngestFirst;  // places in the order
  const auto queue = [&](int horse, double add) {
    share[size_t(horse)] += add;
    if (!queued[size_t(horse)]) {
      queued[size_t(horse)] = 1;
      youngestFirst.push(graph.m_aOrder[size_t(horse)]);
    }
  };
  for (int place = 0; place <= graph.m_aOrder[0]; ++place) {
    const int i = graph.m_aByOrder[size_t(place)];
    const int sire = graph.m_aSire[size_t(i)];
    const int dam = graph.m_aDam[size_t(i)];
    ancestors[size_t(i)] = BitOf(i);
    for (int parent : {sire, dam})
      if (parent >= 0) AddBits(ancestors[size_t(i)], ancestors[size_t(parent)]);
    if (sire < 0 || dam < 0) {
      own[size_t(i)] =
          sire < 0 && dam < 0 ? 1.0 : 0.75 - 0.25 * inbreeding[size_t(std::max(sire, dam))];
      continue;  // a horse with an unknown parent is not inbred
    }
    own[size_t(i)] = 0.5 - 0.25 * (inbreeding[size_t(sire)] + inbreeding[size_t(dam)]);
    // Parents without a common ancestor give no inbreeding.
    if (!Meet(ancestors[size_t(sire)], ancestors[size_t(dam)])) continue;
    double sum = own[size_t(i)];
    queue(sire, 0.5);
    queue(dam, 0.5);
    while (!youngestFirst.empty()) {
      const int j = graph.m_aByOrder[size_t(youngestFirst.top())];
      youngestFirst.pop();
      queued[size_t(j)] = 0;
      const double l = share[size_t(j)];
      share[size_t(j)] = 0;
      sum += l * l * own[size_t(j)];
      for (int parent : {graph.m_aSire[size_t(j)], graph.m_aDam[size_t(j)]})
        if (parent >= 0) queue(parent, 0.5 * l);
    }
    inbreeding[size_t(i)] = sum - 1.0;
  }
  return inbreeding[0];
}

}  // namespace zelkova
