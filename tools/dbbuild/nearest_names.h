// The names of the sources nearest to a name that matches none of them,
// for the builder's warnings about misspelled parents, by the fold and the
// edit distance of the name lookup's suggestions (database/name_fold.h).
#pragma once

#include <string>
#include <vector>

#include "database/name_fold.h"

namespace zelkova::build {

// Finds, among stored names, those nearest to a given one.
class CNearestNames {
 public:
  explicit CNearestNames(const std::vector<std::string>& names);
  // At most `limit` names whose folded forms are within NearEdits (of the
  // folded name's length) of the folded `name`, nearest first, names at
  // the same distance in byte order.
  std::vector<std::string> Find(const std::string& name, size_t limit = 3) const;

 private:
  struct CFolded {
    std::string name;
    FoldedName folded;
  };
  // The names by the length of their folded forms.
  std::vector<std::vector<CFolded>> m_byLength;
};

}  // namespace zelkova::build
