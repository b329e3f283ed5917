// Building the pedigree arrays of a horse generation by generation from
// the record files, marking the names that occur more than once, and the
// history of built horses.
//
// Damaged files: every ancestor index gets its entries whatever the reads
// give, so a build of N generations always leaves 2^(N+1) - 1 names, years
// and positions and every reader of the arrays stays in bounds. A record
// that cannot be read (record number 0, a position past the end, a missing
// file, a short read) stands as an empty name with year 0, and its parents
// as the position of record number 0, which cannot be read either.
#include "database/db_format.h"
#include "database/horse_category.h"
#include "database/name_format.h"
#include "database/pedigree_doc.h"
#include "database/pedigree_index.h"

namespace zelkova {

using dbformat::kUnreadablePosition;
using dbformat::kUnregistered;

void CPedigreeDoc::BuildPedigree(uint32_t pos) {
  StartBuild();
  m_nRootCategory = m_nCategory;
  m_aPos.push_back(pos);
  ReadAncestor(0, 0);
  ConvertRomanSuffix(0);
  AppendHistory(static_cast<uint8_t>(m_nRootCategory), m_aPos[0], 0, m_aName[0]);
  ReadGenerations();
  MarkDuplicateAncestors();
}

void CPedigreeDoc::StartBuild() {
  // The arrays are sized for 2 to 7 generations; any other request is
  // held to that range so that the arrays and m_nGenerations agree.
  m_nGenerations = static_cast<int16_t>(ClampGenerations(m_nGenerations));
  m_aName.clear();
  m_aPos.clear();
  m_aYear.clear();
  m_aDupGroup.clear();
  m_bPlannedMating = false;
  m_bReadFailed = false;
}

void CPedigreeDoc::ReadGenerations() {
  // In index order, generation by generation, each sire before its dam;
  // the parents of the last generation are not read.
  const int generations = m_nGenerations;
  const size_t firstOfLast = (size_t(1) << generations) - 1;
  for (size_t i = 1; i < EntryCount(generations); ++i) {
    ReadAncestor(int(i), i >= firstOfLast);
    ConvertRomanSuffix(int(i));
  }
  // Every build leaves the current category at the file of the last
  // record it read, the broodmare file.
  m_nCategory = kBroodmare;
}

void CPedigreeDoc::AppendHistory(uint8_t category, uint32_t pos, uint32_t damPos,
                                 const std::string& name) {
  m_aHistCategory.push_back(category);
  m_aHistPos.push_back(pos);
  m_aHistDamPos.push_back(damPos);
  m_aHistName.push_back(name);
}

void CPedigreeDoc::ReadAncestor(int i, int bLast) {
  const uint32_t pos = i >= 0 && size_t(i) < m_aPos.size() ? m_aPos[i] : kUnreadablePosition;
  // The subject is read from its own category's file, sires (odd indexes)
  // from the stallion file and dams from the broodmare file.
  const HorseCategory category = i == 0 ? m_nRootCategory : IsSire(i) ? kStallion : kBroodmare;
  const CRecordView record = ReadRecord(category, pos);
  const std::optional<std::string_view> name = record.Name();
  const std::optional<uint32_t> sire = record.Position(RecordLink::kSire);
  const std::optional<uint32_t> dam = record.Position(RecordLink::kDam);
  // The name and the parents are read together: a record that holds the
  // name but not both parents counts as unread.
  const bool head = name && sire && dam;
  const std::optional<uint16_t> year = record.Year();
  if (!head || !year) m_bReadFailed = true;
  if (!bLast) {
    m_aPos.push_back(head ? *sire : kUnreadablePosition);
    m_aPos.push_back(head ? *dam : kUnreadablePosition);
  }
  m_aName.push_back(FormatHorseName(head ? std::string(*name) : std::string()));
  m_aYear.push_back(year.value_or(0));
}

void CPedigreeDoc::MarkDuplicateAncestors() {
  const size_t n = EntryCount(ClampGenerations(m_nGenerations));
  m_aDupGroup.assign(n, 0);
  // Called outside a build, the names may be fewer than the table says.
  const size_t names = m_aName.size() < n ? m_aName.size() : n;
  uint8_t group = 0;
  for (size_t i = 1; i < names; ++i) {
    if (m_aDupGroup[i] != 0) continue;
    const std::string& name = m_aName[i];
    // 未登録 is no horse; neither is the empty name of an unreadable record.
    if (name.empty() || name == kUnregistered) continue;
    bool matched = false;
    for (size_t j = i + 2; j < names; j += 2) {
      if (m_aName[j] != name) continue;
      if (!matched) {
        ++group;
        matched = true;
      }
      m_aDupGroup[i] = group;
      m_aDupGroup[j] = group;
    }
  }
}

void CPedigreeDoc::ClearHistory() {
  m_aHistCategory.clear();
  m_aHistPos.clear();
  m_aHistDamPos.clear();
  m_aHistName.clear();
}

void CPedigreeDoc::DropLastHistory() {
  if (m_aHistCategory.empty()) return;
  m_aHistCategory.pop_back();
  m_aHistPos.pop_back();
  if (!m_aHistDamPos.empty()) m_aHistDamPos.pop_back();
  m_aHistName.pop_back();
}

}  // namespace zelkova
