// One inbreeding cross of a pedigree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// The crosses of a pedigree, one entry per repeated ancestor, in the order
// of each one's lowest index.
using CrossList = std::vector<std::unique_ptr<CCrossEntry>>;

}  // namespace zelkova
