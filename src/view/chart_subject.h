// The subject of a pedigree as every output names it: the chart's block on
// paper and in files, the clipboard text and the tools' csv and json. Read
// from the pedigree and the subject's category in one place, so a
// subject that is not a stored horse (no year, no category) reads the same
// everywhere. No window code.
#pragma once

#include <cstdint>
#include <string>

#include "database/pedigree.h"

namespace chart {

struct Subject {
  std::string name;   // display name (Shift-JIS); empty before any build
  uint16_t year = 0;  // 0: none
  int category = -1;  // HorseCategory, or -1 when it has none
  uint32_t position = 0;  // record position; 0 when it has none
  bool planned = false;   // a planned foal ("父名×母名"), not a stored horse
};

inline Subject SubjectOf(const zelkova::Pedigree& data) {
  Subject s;
  s.name = data.SubjectName();
  s.year = data.Year(0);
  if (data.IsBuilt()) s.position = data.Pos(0);
  // A planned foal is no record: no category and no position of its own.
  s.planned = data.IsPlanned();
  if (s.planned) s.position = 0;
  if (!s.planned && data.m_nRootCategory >= 0 && data.m_nRootCategory <= 2)
    s.category = data.m_nRootCategory;
  return s;
}

// The category as the status bar shows it ("種牡馬", "繁殖馬", "現役馬", UTF-8);
// empty for none.
inline const char* CategoryText(int category) {
  static const char* const kLabels[3] = {"種牡馬", "繁殖馬", "現役馬"};
  return category >= 0 && category <= 2 ? kLabels[category] : "";
}

}  // namespace chart
