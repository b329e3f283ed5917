#include "dbbuild/nearest_names.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/codec.h"

namespace zelkova::build {

namespace {

// The characters of a stored name: one or two bytes each.
std::vector<std::string_view> Characters(std::string_view s) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < s.size();) {
    const size_t len =
        IsSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

int EditDistance(const std::string& a, const std::string& b, int maxEdits) {
  const std::vector<std::string_view> x = Characters(a), y = Characters(b);
  const int n = int(x.size()), m = int(y.size());
  const int over = maxEdits + 1;
  if (std::abs(n - m) > maxEdits) return over;
  // One row of the table at a time, cells further than maxEdits from the
  // diagonal counted as too far.
  std::vector<int> prev(m + 1), row(m + 1);
  for (int j = 0; j <= m; ++j) prev[j] = std::min(j, over);
  for (int i = 1; i <= n; ++i) {
    const int lo = std::max(1, i - maxEdits), hi = std::min(m, i + maxEdits);
    std::fill(row.begin(), row.end(), over);
    row[0] = std::min(i, over);
    int best = row[0];
    for (int j = lo; j <= hi; ++j) {
      const int replace = prev[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
      const int del = prev[j] + 1, ins = row[j - 1] + 1;
      row[j] = std::min({replace, del, ins, over});
      best = std::min(best, row[j]);
    }
    if (best > maxEdits) return over;
    std::swap(prev, row);
  }
  return std::min(prev[m], over);
}

CNearestNames::CNearestNames(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const size_t length = Characters(name).size();
    if (m_byLength.size() <= length) m_byLength.resize(length + 1);
    m_byLength[length].push_back(name);
  }
}

std::vector<std::string> CNearestNames::Find(const std::string& name, int maxEdits,
                                             size_t limit) const {
  const int length = int(Characters(name).size());
  std::vector<std::pair<int, std::string>> found;
  for (int l = std::max(0, length - maxEdits);
       l <= length + maxEdits && l < int(m_byLength.size()); ++l) {
    for (const std::string& candidate : m_byLength[l]) {
      const int d = EditDistance(name, candidate, maxEdits);
      if (d <= maxEdits) found.emplace_back(d, candidate);
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (size_t i = 0; i < found.size() && out.size() < limit; ++i) out.push_back(found[i].second);
  return out;
}

}  // namespace zelkova::build
