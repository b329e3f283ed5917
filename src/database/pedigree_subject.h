// The horse a pedigree is built for, as the document's operations take it.
#pragma once

#include <cstdint>

#include "database/horse_category.h"

namespace zelkova {

// A horse by its record: the category selects the record file, the
// position is the record's byte offset in it ((record number - 1) * 83).
// The operations take the subject as one value, so that another kind of
// subject (a planned mating of a stallion and a mare, by their two
// positions) can join this one without changing their callers.
struct PedigreeSubject {
  HorseCategory category = kStallion;
  uint32_t pos = 0;
};

}  // namespace zelkova
