// One inbreeding cross of a pedigree.
#pragma once

#include <cstdint>
#include <string>

namespace zelkova {

class CCrossEntry {
 public:
  virtual ~CCrossEntry() = default;

  std::string m_strName;     // display name, from the group's lowest index
  std::string m_strPattern;  // generation pattern, e.g. "4*5X4"
  uint16_t m_nBlood = 0;     // blood share in hundredths of a percent
  int16_t m_nYear = 0;       // year of the lowest index; 0 = none
  int16_t m_nMale = 0;       // 1 for a sire group (odd indexes), 0 for a dam group
};

}  // namespace zelkova
