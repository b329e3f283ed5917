/*
 * Files the given names by the length of their folded forms, then ranks those near a query by edit
 * distance, so that a search looks at a few length groups instead of the whole list.
 */
#include "dbbuild/nearest_names.h"

#include <algorithm>
#include <utility>

namespace zelkova::build {

CNearestNames::CNearestNames(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    FoldedName folded = FoldName(name);
    const size_t length = folded.size();
    if (m_byLength.size() <= length) m_byLength.resize(length + 1);
    m_byLength[length].push_back(CFolded{name, std::move(folded)});
  }
}

std::vector<std::string> CNearestNames::Find(const std::string& name, size_t limit) const {
  const FoldedName folded = FoldName(name);
  const int length = int(folded.size());
  const int maxEdits = NearEdits(folded.size());
  std::vector<std::pair<int, std::string>> found;
  // Each inserted or deleted element changes the length by one, so a form whose length differs by
  // more than maxEdits cannot be near enough.
  for (int l = std::max(0, length - maxEdits);
       l <= length + maxEdits && l < int(m_byLength.size()); ++l) {
    for (const CFolded& candidate : m_byLength[l]) {
      const int d = EditDistance(folded, candidate.folded, maxEdits);
      if (d <= maxEdits) found.emplace_back(d, candidate.name);
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (size_t i = 0; i < found.size() && out.size() < limit; ++i) out.push_back(found[i].second);
  return out;
}

}  // namespace zelkova::build
