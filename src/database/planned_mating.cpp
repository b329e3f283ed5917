// The pedigree of a planned mating: a foal that is not in the database,
// built from the records of a stallion and a mare.
#include "database/db_format.h"
#include "database/horse_category.h"
#include "database/pedigree_doc.h"
#include "platform/sjis_chars.h"

namespace zelkova {

namespace {

// "×"
constexpr char kTimes[] = "\x81\x7E";
// The longest display name: a full 25-byte field whose final Ⅷ reads " VIII".
constexpr size_t kMaxDisplayName = 28;

}  // namespace

std::string PlannedFoalName(const std::string& sireName, const std::string& damName) {
  const std::string full = sireName + kTimes + damName;
  size_t end = 0;
  while (end < full.size()) {
    const size_t step = IsSjisLeadByte(static_cast<unsigned char>(full[end])) ? 2 : 1;
    if (end + step > kMaxDisplayName || end + step > full.size()) break;
    end += step;
  }
  return full.substr(0, end);
}

void CPedigreeDoc::BuildPlannedPedigree(uint32_t sirePos, uint32_t damPos) {
  StartBuild();
  m_nRootCategory = kInTraining;
  m_bPlannedMating = true;
  // Index 0 holds no record: its position is that of record number 0.
  m_aPos = {dbformat::kUnreadablePosition, sirePos, damPos};
  m_aName.push_back(std::string());
  m_aYear.push_back(0);
  ReadGenerations();
  m_aName[0] = PlannedFoalName(m_aName[1], m_aName[2]);
  AppendHistory(kPlannedHistory, sirePos, damPos, m_aName[0]);
  MarkDuplicateAncestors();
}

}  // namespace zelkova
