#include "database/pedigree_build.h"

#include <optional>
#include <string_view>

#include "database/name_format.h"
#include "database/pedigree_index.h"
#include "database/record_files.h"
#include "platform/sjis_chars.h"

namespace zelkova {

namespace {

using dbformat::kUnreadablePosition;

// "×"
constexpr char kTimes[] = "\x81\x7E";
// The longest display name: a full 25-byte field whose final Ⅷ reads " VIII".
constexpr size_t kMaxDisplayName = 28;

// Reads ancestor `index` from the file of `category` at the position it
// holds; `parents` says whether its parents are in the pedigree. A record
// that holds the name but not both parents counts as unread.
void ReadAncestor(CRecordFiles& files, HorseCategory category, size_t index, bool parents,
                  Pedigree& pedigree) {
  Ancestor& ancestor = pedigree.m_aAncestor[index];
  const CRecordView record = files.Read({category, ancestor.m_nPos});
  const std::optional<std::string_view> name = record.Name();
  const std::optional<uint32_t> sire = record.Position(RecordLink::kSire);
  const std::optional<uint32_t> dam = record.Position(RecordLink::kDam);
  const std::optional<uint16_t> year = record.Year();
  const bool head = name && sire && dam;
  if (!head || !year) pedigree.m_bReadFailed = true;
  ancestor.m_strName = head ? DisplayHorseName(std::string(*name)) : std::string();
  ancestor.m_nYear = year.value_or(0);
  if (!parents) return;
  pedigree.m_aAncestor[2 * index + 1].m_nPos = head ? *sire : kUnreadablePosition;
  pedigree.m_aAncestor[2 * index + 2].m_nPos = head ? *dam : kUnreadablePosition;
}

}  // namespace

std::string PlannedFoalName(const std::string& sireName, const std::string& damName) {
  const std::string full = sireName + kTimes + damName;
  size_t end = 0;
  while (end < full.size()) {
    // A lead byte that ends the text is a cut character too.
    const size_t step = IsSjisLeadByte(static_cast<unsigned char>(full[end])) ? 2 : 1;
    if (end + step > kMaxDisplayName || end + step > full.size()) break;
    end += step;
  }
  return full.substr(0, end);
}

Pedigree BuildPedigree(CRecordFiles& files, const PedigreeSubject& subject, int generations) {
  Pedigree pedigree;
  pedigree.m_subject = subject;
  pedigree.m_nGenerations = ClampPedigreeGenerations(generations);
  pedigree.m_nRootCategory = subject.planned ? kInTraining : subject.category;
  pedigree.m_aAncestor.resize(EntryCount(pedigree.m_nGenerations));
  if (subject.planned) {
    pedigree.m_aAncestor[1].m_nPos = subject.pos;
    pedigree.m_aAncestor[2].m_nPos = subject.damPos;
  } else {
    pedigree.m_aAncestor[0].m_nPos = subject.pos;
    ReadAncestor(files, subject.category, 0, true, pedigree);
  }
  // In index order, generation by generation, each sire before its dam;
  // the parents of the last generation are not read.
  const size_t firstOfLast = (size_t(1) << pedigree.m_nGenerations) - 1;
  for (size_t i = 1; i < pedigree.Size(); ++i)
    ReadAncestor(files, IsSire(int(i)) ? kStallion : kBroodmare, i, i < firstOfLast, pedigree);
  if (subject.planned)
    pedigree.m_aAncestor[0].m_strName = PlannedFoalName(pedigree.Name(1), pedigree.Name(2));
  MarkDuplicateAncestors(pedigree);
  return pedigree;
}

}  // namespace zelkova
