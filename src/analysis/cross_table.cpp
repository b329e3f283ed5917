#include "analysis/cross_table.h"

#include <cstdio>

#include "analysis/cross_analysis.h"

namespace zelkova {

namespace {

constexpr size_t kNameWidth = 25;
constexpr size_t kSeparatorWidth = 36;

std::string TableLine(const CCrossEntry& entry) {
  std::string line = entry.m_nMale ? entry.m_strName + std::string(24, ' ')
                                   : entry.m_strName + "(f)" + std::string(21, ' ');
  if (line.size() > kNameWidth) line.resize(kNameWidth);  // a cut, never a fill
  line += '\t';
  if (entry.m_nYear == 0) {
    line += "     ";
  } else {
    char year[16];
    std::snprintf(year, sizeof year, "%4d", unsigned(uint16_t(entry.m_nYear)));
    line += year;
  }
  return line + ":" + PercentText(entry.m_nBlood) + "%:" + entry.m_strPattern;
}

}  // namespace

std::vector<std::string> CrossTableLines(
    const std::vector<std::unique_ptr<CCrossEntry>>& crosses) {
  std::vector<std::string> lines;
  for (const auto& entry : crosses)
    if (entry->m_nMale == 1) lines.push_back(TableLine(*entry));
  bool separated = false;
  for (const auto& entry : crosses) {
    if (entry->m_nMale != 0) continue;
    if (!separated) lines.push_back(std::string(kSeparatorWidth, '-'));
    separated = true;
    lines.push_back(TableLine(*entry));
  }
  return lines;
}

}  // namespace zelkova
