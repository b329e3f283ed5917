#include "database/sire_lines.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "database/db_format.h"
#include "database/name_format.h"
#include "database/pedigree_index.h"
#include "database/record_files.h"
#include "platform/byte_source.h"

namespace zelkova {
namespace {

using dbformat::kRecordSize;

// The sire a record names, when it names one that can be read: not record
// 1 (the unknown parent), not a position the file does not hold whole.
std::optional<uint32_t> SireOf(CRecordFiles& files, HorseCategory category, uint32_t pos) {
  if (!files.Holds(category, dbformat::NumberOfPosition(pos))) return std::nullopt;
  const CRecordView record = files.Read({category, pos});
  const std::optional<uint32_t> sire = record.Position(RecordLink::kSire);
  if (!sire || *sire == 0) return std::nullopt;
  return sire;
}

// The walks up the stallion file, with what each stallion met leads to.
class CMaleLines {
 public:
  CMaleLines(CRecordFiles& files, const std::vector<uint32_t>& lineSires) : m_files(files) {
    for (size_t k = 0; k < lineSires.size() && k < kMaxLineSires; ++k)
      m_line.emplace(lineSires[k], int(k));  // the first of a repeated position counts
  }

  // The line of a sire at stallion position `pos`: its own, else that of
  // the sires above it.
  int LineOf(uint32_t pos) {
    std::vector<uint32_t> walked;
    std::unordered_set<uint32_t> seen;
    int line = kNoLine;
    std::optional<uint32_t> at = pos;
    const uint32_t limit = m_files.Count(kStallion) + 1;
    for (uint32_t step = 0; at && step < limit && seen.insert(*at).second; ++step) {
      if (const auto known = m_walked.find(*at); known != m_walked.end()) {
        line = known->second;
        break;
      }
      if (const int own = Own(*at); own != kNoLine) {
        line = own;
        break;
      }
      walked.push_back(*at);
      at = SireOf(m_files, kStallion, *at);
    }
    for (uint32_t p : walked) m_walked.emplace(p, line);
    return line;
  }
  // The line `pos` heads itself, or kNoLine.
  int Own(uint32_t pos) const {
    const auto it = m_line.find(pos);
    return it == m_line.end() ? kNoLine : it->second;
  }

 private:
  CRecordFiles& m_files;
  std::unordered_map<uint32_t, int> m_line;
  std::unordered_map<uint32_t, int> m_walked;
};

}  // namespace

std::vector<int> NearestLineSires(CRecordFiles& files, const Pedigree& pedigree,
                                  const std::vector<uint32_t>& lineSires) {
  std::vector<int> lines(pedigree.Size(), kNoLine);
  if (lineSires.empty()) return lines;
  CMaleLines male(files, lineSires);
  const auto subjectFile = pedigree.IsPlanned() ? kNoCategory : pedigree.m_nRootCategory;
  // From the last generation up, so that each horse's sire is known first.
  for (size_t n = pedigree.Size(); n-- > 0;) {
    const int i = int(n);
    const bool sire = i == 0 ? subjectFile == kStallion : IsSire(i);
    const uint32_t pos = pedigree.Pos(n);
    if (pos == dbformat::kUnreadablePosition) continue;  // an unreadable record
    if (sire) lines[n] = male.Own(pos);
    if (lines[n] != kNoLine) continue;
    const size_t sireIndex = 2 * n + 1;
    if (sireIndex < pedigree.Size()) {
      lines[n] = lines[sireIndex];
      continue;
    }
    // Beyond the pedigree: the sire its record names, and up from there.
    const HorseCategory file = i == 0 ? subjectFile : sire ? kStallion : kBroodmare;
    if (file == kNoCategory) continue;
    if (const std::optional<uint32_t> up = SireOf(files, file, pos)) lines[n] = male.LineOf(*up);
  }
  return lines;
}

std::vector<LineSireCount> SuggestLineSires(CRecordFiles& files, size_t count) {
  // The sire of each horse in training, counted; then each of those sires
  // walked up once.
  std::unordered_map<uint32_t, uint32_t> sires;
  const IByteSource* runners = files.File(kInTraining);
  const uint32_t records = files.Count(kInTraining);
  if (runners) {
    ScanBlocks(*runners, kRecordSize, [&](uint64_t offset, const uint8_t* bytes, size_t n) {
      const uint32_t first = static_cast<uint32_t>(offset / kRecordSize) + 1;
      for (size_t k = 0; (k + 1) * kRecordSize <= n; ++k) {
        if (first + k > records) return false;
        if (first + k == 1) continue;  // record 1 stands for the unknown horse
        const CRecordView record(bytes + k * kRecordSize, kRecordSize);
        const std::optional<uint32_t> sire = record.Position(RecordLink::kSire);
        if (sire && *sire != 0) ++sires[*sire];
      }
      return true;
    });
  }
  std::unordered_map<uint32_t, uint32_t> heads;
  for (const auto& [sire, runnersOf] : sires) {
    std::optional<uint32_t> at = sire;
    std::unordered_set<uint32_t> seen{sire};
    for (int up = 1; at && up < kSuggestedLineDepth; ++up) {
      at = SireOf(files, kStallion, *at);
      if (at && !seen.insert(*at).second) at.reset();  // a loop: no line that deep
    }
    if (at && files.Holds(kStallion, dbformat::NumberOfPosition(*at))) heads[*at] += runnersOf;
  }
  std::vector<LineSireCount> list;
  for (const auto& [pos, runnersOf] : heads) list.push_back({pos, runnersOf, std::string()});
  std::sort(list.begin(), list.end(), [](const LineSireCount& a, const LineSireCount& b) {
    return a.runners != b.runners ? a.runners > b.runners : a.pos < b.pos;
  });
  if (list.size() > count) list.resize(count);
  for (LineSireCount& head : list) {
    const std::optional<std::string_view> name = files.Read({kStallion, head.pos}).Name();
    if (name) head.name = DisplayHorseName(std::string(*name));
  }
  return list;
}

}  // namespace zelkova
