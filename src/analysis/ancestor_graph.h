// The horses of a pedigree's first generations as a graph: one node per
// horse (a duplicate group is one horse wherever it stands), each with the
// parents the pedigree shows for it, and the two coefficients read from
// it: Wright's path sum held to the generations of the pedigree, and the
// coancestry of the parents with every ancestor's own inbreeding.
//
// Damaged records may make a horse its own ancestor. The graph never holds
// such a loop: the parent that closes one is left unknown (m_bLoop says
// so), so that every walk over the graph ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/inbreeding.h"

namespace zelkova {

struct Pedigree;

struct AncestorGraph {
  int m_nGenerations = 0;
  // Per ancestor index: its horse, or -1 for an unknown ancestor (an empty
  // name from an unreadable record, or 未登録). The subject is horse 0.
  std::vector<int> m_aHorseAt;
  // Per horse: the horse of its sire and of its dam, -1 when unknown. They
  // are those of its lowest index that shows them (an index below the last
  // generation), a parent unknown there taken from a later index.
  std::vector<int> m_aSire;
  std::vector<int> m_aDam;
  // Per horse: its place in an order in which every parent comes before
  // its offspring; m_aByOrder is the horse at each place.
  std::vector<int> m_aOrder;
  std::vector<int> m_aByOrder;
  // A parent was left unknown because it closed a loop.
  bool m_bLoop = false;
  // Every index below the last generation shows the parents its horse is
  // given: the graph's paths are then exactly the pedigree's lines.
  bool m_bConsistent = true;

  size_t Horses() const { return m_aSire.size(); }
  // The horse at `index`; -1 outside the graph's indexes.
  int HorseAt(size_t index) const { return index < m_aHorseAt.size() ? m_aHorseAt[index] : -1; }
};

// The graph of the first `generations` generations of `pedigree` (held to
// the generations it holds); no horses when it is not built.
AncestorGraph BuildAncestorGraph(const Pedigree& pedigree, int generations);

// Wright's coefficient of the subject in 2^-23ths: every pair of paths up
// from its sire and from its dam to one horse that meet no other horse
// twice, neither longer than the pedigree shows (a path from the sire to
// a horse of generation g is g - 1 steps long, g at most the graph's
// generations), adds (1/2)^(g1 + g2 - 1). Equals the sum over the
// pedigree's own lines when the graph is consistent and has no loop.
// In 2^-23ths (kPathShift).
uint64_t GraphPathCoefficient(const AncestorGraph& graph);

// The coancestry of the subject's sire and dam over the whole graph, as a
// fraction: each common ancestor A of a path counts (1/2)^(n + 1)(1 + F_A)
// with F_A its own coefficient in the same graph, paths of any length.
// 0 when a parent is unknown.
double CoancestryOfParents(const AncestorGraph& graph);

}  // namespace zelkova
