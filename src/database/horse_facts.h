// One horse's year and parents, read for the name dialog's tooltip and
// detail line and for the chart's family commands: a read of its own over
// the record files, which shows nothing and changes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "database/horse_category.h"

namespace zelkova {

class IFileOpener;

// One horse's year and parents, as the name dialog shows them beside a
// candidate.
struct HorseFacts {
  uint16_t m_nYear = 0;    // 0 = none
  std::string m_strSire;   // display name (FormatHorseName)
  std::string m_strDam;
};

// The year and the parents' names of the horse at `pos` of `category`,
// from the record files of `dataDir` opened (through `opener`, the disk
// when null) and closed for this read alone. False, with *facts empty,
// when the files cannot be opened or the record cannot be read.
bool ReadHorseFacts(const std::string& dataDir, int category, uint32_t pos, HorseFacts* facts,
                    IFileOpener* opener = nullptr);

}  // namespace zelkova
