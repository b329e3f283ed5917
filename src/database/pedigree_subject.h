// The horse a pedigree is built for, as the document's operations take it.
#pragma once

#include <cstdint>

#include "database/horse_category.h"

namespace zelkova {

// A horse by its record: the category selects the record file, the
// position is the record's byte offset in it ((record number - 1) * 83).
// Or a planned mating: the stallion at `pos` of the stallion file and the
// mare at `damPos` of the broodmare file, whose foal is no record.
struct PedigreeSubject {
  HorseCategory category = kStallion;
  uint32_t pos = 0;
  bool planned = false;
  uint32_t damPos = 0;

  static PedigreeSubject Planned(uint32_t sirePos, uint32_t damPos) {
    return PedigreeSubject{kStallion, sirePos, true, damPos};
  }
  bool operator==(const PedigreeSubject& other) const {
    return planned == other.planned && pos == other.pos &&
           (planned ? damPos == other.damPos : category == other.category);
  }
};

}  // namespace zelkova
