// A pedigree as a value: the horse it was built for, the generations it
// holds and one ancestor per index (the indexes of pedigree_index.h: 0 the
// subject, 2i + 1 the sire and 2i + 2 the dam of i). A build returns it
// (pedigree_build.h); the chart, the outputs and the analysis read it; it
// owns everything it holds and changes no more once built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/db_format.h"
#include "database/horse_category.h"
#include "database/pedigree_subject.h"

namespace zelkova {

struct Ancestor {
  std::string m_strName;  // display name (DisplayHorseName); "" when its record cannot be read
  uint16_t m_nYear = 0;   // 0 = none
  // Record position in its file: the subject's own category's, the stallion
  // file for a sire, the broodmare file for a dam. A parent that cannot be
  // read stands at kUnreadablePosition.
  uint32_t m_nPos = dbformat::kUnreadablePosition;
  uint16_t m_nDupGroup = 0;  // duplicate group; 0 = occurs once
};

struct Pedigree {
  PedigreeSubject m_subject;  // the horse, or the planned pair, it was built for
  // The file of index 0; kInTraining for a planned foal (the category a
  // foal of the pair would have); kNoCategory before any build.
  HorseCategory m_nRootCategory = kNoCategory;
  int m_nGenerations = 0;  // 0 before any build
  std::vector<Ancestor> m_aAncestor;  // EntryCount(m_nGenerations) ancestors
  // A read of the build failed (a damaged or cut file): the ancestors it
  // could not read stand empty.
  bool m_bReadFailed = false;

  bool IsBuilt() const { return !m_aAncestor.empty(); }
  bool IsPlanned() const { return m_subject.planned; }
  size_t Size() const { return m_aAncestor.size(); }
  // The ancestor at `index`; an empty one (no name, year 0, an unreadable
  // position) outside the pedigree.
  const Ancestor& At(size_t index) const;
  const std::string& Name(size_t index) const { return At(index).m_strName; }
  uint16_t Year(size_t index) const { return At(index).m_nYear; }
  uint32_t Pos(size_t index) const { return At(index).m_nPos; }
  uint16_t DupGroup(size_t index) const { return At(index).m_nDupGroup; }
  // The display name of the subject (index 0); empty before any build.
  const std::string& SubjectName() const { return Name(0); }
};

// The duplicate groups of the first `generations` generations (held to the
// generations the pedigree holds), one per index: a name that stands at
// two or more sires (or two or more dams) forms a group, numbered 1, 2, ...
// in the order of each group's lowest index; 0 for a name that occurs once
// on its side, for an empty name (an unreadable record) and for 未登録. The
// subject is never grouped. A sire and a dam of one name are two horses.
std::vector<uint16_t> DuplicateGroups(const Pedigree& pedigree, int generations);

// Sets m_nDupGroup of every ancestor to its group over all the generations
// the pedigree holds.
void MarkDuplicateAncestors(Pedigree& pedigree);

// The groups of the first `generations` generations as the analysis reads
// them: the pedigree's own marks (m_nDupGroup) when it holds no more
// generations than that, else DuplicateGroups over those generations.
std::vector<uint16_t> GroupsOver(const Pedigree& pedigree, int generations);

}  // namespace zelkova
