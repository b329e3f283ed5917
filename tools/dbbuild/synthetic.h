// A large, realistic, deterministic horse population for the demo database
// and for benchmarks: many generations of stallions, broodmares and horses
// in training with katakana, English and a few kanji names, popular sires
// (so that five-generation pedigrees carry crosses), unknown ancestors in
// the oldest generations, race records and graded races in all ten
// countries. The same count and seed always give the same bytes: the
// generator uses its own random number generator, never the standard
// library's distributions.
#pragma once

#include <cstdint>
#include <string>

#include "dbbuild/sources.h"

namespace zelkova::build {

struct SyntheticCounts {
  uint32_t horses[3] = {};  // added per category
  uint32_t raceRecords = 0;
  uint32_t gradedRaces = 0;
};

// Fills *set with `count` horses (at least 1) made from `seed`.
bool MakeSyntheticSet(uint32_t count, uint64_t seed, CDatabaseSet* set, SyntheticCounts* counts,
                      std::string* error);

}  // namespace zelkova::build
