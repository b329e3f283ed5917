// The names of the sources nearest to a name that matches none of them,
// for the builder's warnings about misspelled parents.
#pragma once

#include <string>
#include <vector>

namespace zelkova::build {

// The number of edits (a character inserted, deleted or replaced) between
// two stored names, each double-byte Shift-JIS character one character;
// maxEdits + 1 when it is more than maxEdits.
int EditDistance(const std::string& a, const std::string& b, int maxEdits);

// Finds, among stored names, those nearest to a given one.
class CNearestNames {
 public:
  explicit CNearestNames(const std::vector<std::string>& names);
  // At most `limit` names at most `maxEdits` edits from `name`, nearest
  // first, names at the same distance in byte order.
  std::vector<std::string> Find(const std::string& name, int maxEdits = 3,
                                size_t limit = 3) const;

 private:
  // The names by their length in characters, each with its characters.
  std::vector<std::vector<std::string>> m_byLength;
};

}  // namespace zelkova::build
