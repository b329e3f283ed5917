/*
 * Runs one shared scan over the record files and lets a callback for each record either count
 * parents or stop at a match. Positions passed to the callbacks are byte offsets in a file, while
 * parents are record numbers.
 */
#include "family_subjects.h"

#include <algorithm>
#include <vector>

#include "database/db_format.h"
#include "database/record_files.h"
#include "platform/byte_source.h"

namespace zelkova::bench {
namespace {

using namespace dbformat;

// Calls visit(category, position, record) for every whole record of the
// three files of `dataDir`; false when they cannot be opened.
template <class Visit>
bool EachRecord(const std::string& dataDir, Visit&& visit) {
  CRecordFiles db;
  if (!db.Open(dataDir, FileReads::kPasses)) return false;
  std::vector<ScanFile> files;
  for (int c = 0; c < kCategoryCount; ++c) files.push_back({db.File(HorseCategory(c))});
  ScanFiles(files, kRecordSize, [&](size_t c, uint64_t offset, const uint8_t* bytes, size_t n) {
    // A tail shorter than a record is left out: 2.5 records in a block give two visits.
    for (size_t at = 0; at + kRecordSize <= n; at += kRecordSize)
      if (!visit(HorseCategory(c), uint32_t(offset + at), CRecordView(bytes + at, kRecordSize)))
        return false;
    return true;
  });
  // True also when a visit ended the scan early; false means only that the opening failed.
  return true;
}

}  // namespace

uint32_t MostNamedParent(const std::string& dataDir, RecordLink link, size_t* named) {
  std::vector<uint32_t> count;
  const bool read = EachRecord(dataDir, [&](HorseCategory, uint32_t, const CRecordView& record) {
    const uint32_t parent = *record.Number(link);
    // Parents 0 and 1 are not counted. The vector is indexed by record number, so parent 5 grows
    // an empty one to six entries.
    if (parent >= 2) {
      if (parent >= count.size()) count.resize(size_t(parent) + 1, 0);
      ++count[parent];
    }
    return true;
  });
  // Also taken when no record names a parent of 2 or more; *named is then left untouched.
  if (!read || count.empty()) return 0;
  // Among equal counts max_element gives the first, so the lowest record number wins.
  const auto top = std::max_element(count.begin(), count.end());
  if (named) *named = *top;
  return uint32_t(top - count.begin());
}

RecordRef FirstNaming(const std::string& dataDir, RecordLink link, uint32_t parent) {
  RecordRef first;
  EachRecord(dataDir, [&](HorseCategory c, uint32_t pos, const CRecordView& record) {
    if (*record.Number(link) != parent) return true;
    // Returning false ends the scan here, so that a later match cannot replace this one.
    first = {c, pos};
    return false;
  });
  return first;
}

}  // namespace zelkova::bench
