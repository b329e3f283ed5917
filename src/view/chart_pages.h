// The pages of the chart on paper and in PDF files. Five generations go
// on one A4 landscape page; six and seven on one A3 portrait page; eight
// and nine over several A3 portrait pages, each holding a part of seven
// generations: the sire's and the dam's pedigrees (eight generations), or
// those of the four grandparents (nine), each part's horse in the box at
// its left and a line above naming the part (chart_export.h draws them).
#pragma once

#include <QPageLayout>
#include <QString>
#include <vector>

#include "database/pedigree.h"

namespace chartexport {

// The deepest chart one page holds.
inline constexpr int kPageGenerations = 7;

// One page: the ancestor at the left of its part (0: the whole chart) and
// the line naming it (empty for a chart on one page).
struct ChartPage {
  int root = 0;
  QString part;
};
std::vector<ChartPage> PagesOf(const zelkova::Pedigree& pedigree);

// A4 landscape for five generations, A3 portrait for more; 10 mm margins.
QPageLayout PageLayoutOf(const zelkova::Pedigree& pedigree);

// The part of `pedigree` from ancestor `root`: a pedigree of its own with
// `root` as its subject and its ancestors of the chart's generations, the
// duplicate groups of the whole chart kept.
zelkova::Pedigree PartOf(const zelkova::Pedigree& pedigree, int root);
// The index in the whole chart of index `index` of the part from `root`.
int IndexInWhole(int root, int index);
// The first `generations` generations of `pedigree` as a pedigree of
// their own, its duplicate groups over those generations.
zelkova::Pedigree FirstGenerations(const zelkova::Pedigree& pedigree, int generations);

}  // namespace chartexport
