// The horses of the largest families of a database, found by one pass over
// its record files (read in blocks, never held whole, so that a benchmark
// of memory can call them before it measures).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/record_view.h"

namespace zelkova::bench {

// The stallion (kSire) or the broodmare (kDam) that the most records of
// the three files of `dataDir` name as their parent by `link`: its record
// number, and in *named how many name it; 0 when the files cannot be read.
uint32_t MostNamedParent(const std::string& dataDir, RecordLink link, size_t* named);

// The first record of the three files, in file order, that names record
// `parent` by `link`; record 1 of the stallions when none does.
RecordRef FirstNaming(const std::string& dataDir, RecordLink link, uint32_t parent);

}  // namespace zelkova::bench
