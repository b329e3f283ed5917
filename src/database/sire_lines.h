// Sire lines (系統): the nearest of a list of line sires up a horse's male
// line (the horse itself when it is a sire, then its sire, its sire's sire,
// ...), within a pedigree and beyond its last generation in the stallion
// file; and a starting list of line sires read from the database.
//
// A male line is walked through the stallion file until a sire is unknown
// (record 1, 未登録), cannot be read, or comes round again: a loop in the
// male line (damaged files) ends the walk as an unknown sire would, and no
// walk takes more steps than the stallion file has records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/pedigree.h"

namespace zelkova {

class CRecordFiles;

// The most line sires a list holds.
inline constexpr size_t kMaxLineSires = 32;
// No line sire up the male line.
inline constexpr int kNoLine = -1;

// For every index of `pedigree`, the position in `lineSires` (record
// positions of the stallion file) of the nearest of them up the male line
// of the horse there, or kNoLine. A sire (an odd index, or a subject read
// from the stallion file) is its own nearest when it is in the list; a
// dam's line is her sire's. The last generation's lines are read from
// `files`.
std::vector<int> NearestLineSires(CRecordFiles& files, const Pedigree& pedigree,
                                  const std::vector<uint32_t>& lineSires);

// A stallion of the starting list and the horses in training of its line.
struct LineSireCount {
  uint32_t pos = 0;  // record position in the stallion file
  uint32_t runners = 0;
  std::string name;  // display name (DisplayHorseName); empty when unreadable
};

// The male-line ancestor this many sires up from each horse in training
// (its great-great-grandsire in the male line) heads its line in the
// starting list.
inline constexpr int kSuggestedLineDepth = 4;

// The starting list: for every horse of the file of horses in training,
// its male-line ancestor kSuggestedLineDepth sires up, counted once per
// horse; the `count` stallions counted most, most first (ties in file
// order). A horse whose male line ends before that depth counts for none.
std::vector<LineSireCount> SuggestLineSires(CRecordFiles& files, size_t count);

}  // namespace zelkova
