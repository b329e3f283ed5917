// Where the name lookup puts its candidate lines: the horse name dialog's
// sorted list box in the viewer, a vector in tests and the command-line tool.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zelkova {

class ICandidateSink {
 public:
  virtual ~ICandidateSink() = default;
  // Adds a line (Shift-JIS) and returns its index, as LB_ADDSTRING does.
  virtual int AddString(const std::string& line) = 0;
  // Sets the 32-bit item value of the line at `index` (LB_SETITEMDATA).
  virtual void SetItemData(int index, uint32_t value) = 0;
};

// Keeps the lines in the order they were added.
class CCandidateVector : public ICandidateSink {
 public:
  int AddString(const std::string& line) override {
    m_lines.emplace_back(line, 0);
    return static_cast<int>(m_lines.size()) - 1;
  }
  void SetItemData(int index, uint32_t value) override {
    if (index >= 0 && index < static_cast<int>(m_lines.size())) m_lines[index].second = value;
  }
  std::vector<std::pair<std::string, uint32_t>> m_lines;
};

// Puts candidate lines (line, record position) in the order of the name
// dialog's list: by their bytes compared as unsigned numbers, equal lines
// in the order they were found.
inline void SortCandidateLines(std::vector<std::pair<std::string, uint32_t>>& lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    return std::lexicographical_compare(
        a.first.begin(), a.first.end(), b.first.begin(), b.first.end(), [](char x, char y) {
          return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
  });
}

}  // namespace zelkova
