// The cross list of the document: one entry per duplicate group of the
// pedigree built last, in the order of each group's lowest index.
#include "analysis/cross_analysis.h"

#include <cstdio>

#include "database/pedigree_doc.h"

namespace zelkova {

uint16_t BloodOfGeneration(int generation) {
  if (generation < 1 || generation > kMaxGenerations) return 0;
  uint16_t blood = 5000;
  for (int g = 1; g < generation; ++g) blood /= 2;
  return blood;
}

std::string MakeCrossPattern(const std::string& sireDigits, const std::string& damDigits) {
  std::string pattern;
  for (size_t k = 0; k < sireDigits.size(); ++k) {
    if (k > 0) pattern += '*';
    pattern += sireDigits[k];
  }
  if (!sireDigits.empty() && !damDigits.empty()) pattern += 'X';
  for (size_t k = 0; k < damDigits.size(); ++k) {
    if (k > 0) pattern += crosstext::kDamJoiner;
    pattern += damDigits[k];
  }
  return pattern;
}

std::string PercentText(uint16_t blood) {
  char text[32];
  std::snprintf(text, sizeof text, "%6.2f", blood * 0.01);
  return text;
}

void CPedigreeDoc::BuildCrossList() {
  // The marks and names may be shorter than the generation count says
  // when the arrays were not filled by a build; read only what is there.
  size_t n = EntryCount(ClampGenerations(m_nGenerations));
  if (m_aDupGroup.size() < n) n = m_aDupGroup.size();
  if (m_aName.size() < n) n = m_aName.size();

  int wanted = 1;
  for (size_t i = 1; i < n; ++i) {
    if (m_aDupGroup[i] != wanted) continue;
    std::string sireDigits;
    std::string damDigits;
    unsigned blood = 0;
    for (size_t j = i; j < n; j += 2) {
      if (m_aDupGroup[j] != wanted) continue;
      const int generation = GenerationOfIndex(int(j));
      blood += BloodOfGeneration(generation);
      (IsSireSide(int(j)) ? sireDigits : damDigits) += char('0' + generation);
    }
    auto entry = std::make_unique<CCrossEntry>();
    entry->m_strName = m_aName[i];
    entry->m_nYear = static_cast<int16_t>(i < m_aYear.size() ? m_aYear[i] : 0);
    entry->m_nBlood = static_cast<uint16_t>(blood);
    entry->m_strPattern = MakeCrossPattern(sireDigits, damDigits);
    entry->m_nMale = IsSire(int(i)) ? 1 : 0;
    m_aCross.push_back(std::move(entry));
    ++wanted;
  }
}

void CPedigreeDoc::ClearCrossList() {
  while (!m_aCross.empty()) m_aCross.pop_back();
}

}  // namespace zelkova
