/*
 * Turns a cross list into text lines without changing it. MalesRuleFemales walks the list twice
 * and settles only the order, leaving the text to the function it is handed; TableLine is the one
 * passed for the cross table.
 */
#include "analysis/cross_table.h"

#include "analysis/cross_analysis.h"
#include "database/year_text.h"

namespace zelkova {

namespace {

constexpr size_t kSeparatorWidth = 36;

std::string TableLine(const CCrossEntry& entry) {
  std::string line = entry.m_nMale ? entry.m_strName + std::string(24, ' ')
                                   : entry.m_strName + "(f)" + std::string(21, ' ');
  // The field is the name plus 24 bytes, so an empty name stays one short of the column. A female
  // name of up to 22 bytes keeps its whole "(f)".
  if (line.size() > kCrossNameWidth) line.resize(kCrossNameWidth);  // a cut, never a fill
  line += '\t';
  line += entry.m_nYear == 0 ? std::string(5, ' ')
                             : YearText(uint16_t(entry.m_nYear), YearSign::kUnsigned);
  return line + ":" + PercentText(entry.m_nBlood) + "%:" + entry.m_strPattern;
}

}  // namespace

std::vector<std::string> CrossTableLines(
    const std::vector<std::unique_ptr<CCrossEntry>>& crosses) {
  return MalesRuleFemales(crosses, std::string(kSeparatorWidth, '-'), TableLine);
}

std::vector<std::string> MalesRuleFemales(
    const std::vector<std::unique_ptr<CCrossEntry>>& crosses, const std::string& rule,
    std::string (*lineOf)(const CCrossEntry&)) {
  std::vector<std::string> lines;
  for (const auto& entry : crosses)
    if (entry->m_nMale == 1) lines.push_back(lineOf(*entry));
  bool ruled = false;
  for (const auto& entry : crosses) {
    // An entry whose m_nMale is neither 0 nor 1 appears in neither pass.
    if (entry->m_nMale != 0) continue;
    if (!ruled) lines.push_back(rule);
    ruled = true;
    lines.push_back(lineOf(*entry));
  }
  return lines;
}

}  // namespace zelkova
