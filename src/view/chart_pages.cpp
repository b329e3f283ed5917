/*
 * Splits a deep pedigree into the parts that go on separate pages and chooses the paper for it.
 * PagesOf names the root ancestor of each page, and PartOf turns such a root into a pedigree of
 * its own, using IndexInWhole to find where each box of the part sits in the whole chart.
 * FirstGenerations cuts the other way, keeping the near generations and dropping the far ones.
 */
#include "view/chart_pages.h"

#include <QPageSize>
#include <QStringList>
#include <algorithm>

#include "database/pedigree_index.h"
#include "shell/sjis.h"
#include "view/chart_geometry.h"

namespace chartexport {
namespace {

constexpr int kMarginMm = 10;

// "父の母": the way from the subject to ancestor `index`.
QString WayTo(int index) {
  QStringList steps;
  // Climbs from the ancestor to the subject and prepends each step, so the word nearest the
  // subject comes first. Index 4 is even, a dam, and its child (4 - 1) / 2 = 1 is a sire: "父の母".
  for (int i = index; i > 0; i = (i - 1) / 2)
    steps.prepend(QString::fromUtf8(zelkova::IsSire(i) ? "父" : "母"));
  return steps.join(QString::fromUtf8("の"));
}

// "9代血統表 2/4: 父の母 Name 1988 とその祖先 (2〜9代)".
QString PartLine(const zelkova::Pedigree& pedigree, int root, int page, int pages) {
  const int generations = std::min(pedigree.m_nGenerations, chart::kMostGenerations);
  QString name = FromSjis(pedigree.Name(size_t(root)), SjisText::kFromFiles);
  if (pedigree.Year(size_t(root)) != 0)
    name += QLatin1Char(' ') + QString::number(pedigree.Year(size_t(root)));
  // "～" as Shift-JIS text gives it, as every text of the chart's files.
  return QString::fromUtf8("%1代血統表 %2/%3: %4 %5 とその祖先 (%6～%1代)")
      .arg(generations)
      .arg(page)
      .arg(pages)
      .arg(WayTo(root), name)
      .arg(zelkova::GenerationOfIndex(root));
}

}  // namespace

int IndexInWhole(int root, int index) {
  const int generation = zelkova::GenerationOfIndex(index);
  const int offset = index - ((1 << generation) - 1);
  // Below `root`, the generation g steps further on starts at (root + 1) * 2^g - 1, and the offset
  // within the generation stays the same. For root 4 and index 5: generation 2, offset 2, so 5 * 4
  // - 1 + 2 = 21, the sire of 4's dam 10.
  return ((root + 1) << generation) - 1 + offset;
}

zelkova::Pedigree PartOf(const zelkova::Pedigree& pedigree, int root) {
  zelkova::Pedigree part;
  const int generations = std::min(pedigree.m_nGenerations, chart::kMostGenerations) -
                          zelkova::GenerationOfIndex(root);
  // Root 0, or a root with no generation left beyond it, gives back the whole pedigree.
  if (root <= 0 || generations < 1) return pedigree;
  part.m_subject = zelkova::PedigreeSubject{zelkova::IsSire(root) ? zelkova::kStallion
                                                                  : zelkova::kBroodmare,
                                            pedigree.Pos(size_t(root))};
  part.m_nRootCategory = part.m_subject.category;
  part.m_nGenerations = generations;
  part.m_bReadFailed = pedigree.m_bReadFailed;
  part.m_aAncestor.resize(zelkova::EntryCount(generations));
  // Entry 0 comes from `root` itself. The duplicate marks are not worked out again, so a horse
  // repeated only on another page stays marked.
  for (size_t j = 0; j < part.m_aAncestor.size(); ++j)
    part.m_aAncestor[j] = pedigree.At(size_t(IndexInWhole(root, int(j))));
  return part;
}

zelkova::Pedigree FirstGenerations(const zelkova::Pedigree& pedigree, int generations) {
  if (pedigree.m_nGenerations <= generations) return pedigree;
  zelkova::Pedigree first = pedigree;
  first.m_nGenerations = generations;
  first.m_aAncestor.resize(zelkova::EntryCount(generations));
  // The groups must be found anew here, or a horse whose repeat lay in the dropped generations
  // would still be marked.
  zelkova::MarkDuplicateAncestors(first);
  return first;
}

std::vector<ChartPage> PagesOf(const zelkova::Pedigree& pedigree) {
  const int generations = std::min(pedigree.m_nGenerations, chart::kMostGenerations);
  if (generations <= kPageGenerations) return {ChartPage{}};
  // The ancestors of the generation from which seven generations remain.
  const int level = generations - kPageGenerations;
  // Eight generations give level 1 and the roots 1 and 2; nine give level 2 and the roots 3 to 6.
  const int first = (1 << level) - 1;
  const int count = 1 << level;
  std::vector<ChartPage> pages;
  for (int k = 0; k < count; ++k)
    pages.push_back(ChartPage{first + k, PartLine(pedigree, first + k, k + 1, count)});
  return pages;
}

QPageLayout PageLayoutOf(const zelkova::Pedigree& pedigree) {
  const bool deep = pedigree.m_nGenerations > chart::kFewestGenerations;
  return QPageLayout(QPageSize(deep ? QPageSize::A3 : QPageSize::A4),
                     deep ? QPageLayout::Portrait : QPageLayout::Landscape,
                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                     QPageLayout::Millimeter);
}

}  // namespace chartexport
