// A database of one subject of seven full generations, for tests that place
// repeated ancestors at chosen indexes. The ancestors at the given indexes
// bear the given names; every other ancestor is named after its line from
// the subject (root "foal": "foals" its sire, "foalsd" the sire's dam, ...),
// so that a named ancestor's own ancestors are the same horses wherever it
// stands and every other horse occurs once. Odd indexes are stallions, even
// ones broodmares, years 2000 - index; the subject is in training.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dbbuild/db_builder.h"

namespace zelkova::testing {

inline constexpr int kNamedPedigreeIndexes = 255;

// The names of indexes 0 to 254.
inline std::vector<std::string> NamedPedigreeNames(const std::map<int, std::string>& named,
                                                   const std::string& root = "foal") {
  std::vector<std::string> names(kNamedPedigreeIndexes);
  for (int i = 0; i < kNamedPedigreeIndexes; ++i) {
    auto it = named.find(i);
    names[i] = it != named.end() ? it->second
               : i == 0          ? root
                                 : names[(i - 1) / 2] + (i % 2 == 1 ? "s" : "d");
  }
  return names;
}

// Adds every horse of the pedigree to `db`; with `withSubject` false the
// subject (index 0) is left out, so only its parents and their ancestors
// are in the database.
inline void AddNamedPedigree(build::CDatabaseBuilder& db, const std::vector<std::string>& names,
                             bool withSubject = true) {
  std::set<std::string> added;
  for (int i = withSubject ? 0 : 1; i < kNamedPedigreeIndexes; ++i) {
    if (!added.insert(names[i]).second) continue;
    const bool hasParents = 2 * i + 2 < kNamedPedigreeIndexes;
    db.AddHorse(i == 0 ? 2 : (i % 2 == 1 ? 0 : 1), names[i], uint16_t(i == 0 ? 0 : 2000 - i),
                hasParents ? names[2 * i + 1] : "", hasParents ? names[2 * i + 2] : "");
  }
}

}  // namespace zelkova::testing
