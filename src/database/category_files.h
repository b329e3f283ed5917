// The record file and the index file of one category, opened from a data
// directory for one lookup and closed when it ends. The files are the
// object's own: nothing is shared with the document or kept afterwards, so
// a lookup can run on any thread while the window goes on, and several at
// once.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

#include "database/db_format.h"
#include "database/horse_category.h"
#include "database/record_reader.h"
#include "platform/byte_source.h"
#include "platform/disk_file_opener.h"

namespace zelkova {

class CCategoryFiles {
 public:
  CCategoryFiles() = default;
  CCategoryFiles(const CCategoryFiles&) = delete;
  CCategoryFiles& operator=(const CCategoryFiles&) = delete;

  // Opens the files of `category` in `dataDir` (Shift-JIS, as the
  // document holds it) through `opener`, or from the disk for `reads`
  // when it is null (a walk reads record by record, ForEachName in
  // passes). False, with everything closed, when the directory is wrong
  // as the document judges it: the first file of either set ("NEWB0.PRO",
  // "NEWA3.DAT") cannot be opened, or the category is none of the three.
  // A missing file of categories 1 and 2 is not detected here; reads from
  // it fail.
  bool Open(const std::string& dataDir, HorseCategory category,
            FileReads reads = FileReads::kScattered, IFileOpener* opener = nullptr);
  void Close();

  // The reads of the name chain (chain_walk.h); a failed read sets the
  // read-failed flag and gives "" or position 0.
  std::string ReadName(uint32_t pos);
  uint32_t ReadLink(uint32_t pos, bool next);
  uint32_t ReadIndexSlot(int k);
  bool ReadFailed() const { return m_bReadFailed; }
  void ClearReadFailed() { m_bReadFailed = false; }
  // Whole records in the record file when it was opened.
  uint32_t RecordCount() const { return m_pro.Count(); }

  // Calls use(name, pos) for every whole record of the record file, front
  // to back, but record 1 (position 0), reading the file in blocks; the
  // name (a std::string_view) lives until `use` returns. Ends
  // early when `use` returns false or `stop` is requested. False when a
  // block could not be read whole (the file was cut short meanwhile).
  template <class Use>
  bool ForEachName(std::stop_token stop, Use use);

 private:
  // Reads up to `count` records from record number `first` (1-based) into
  // m_block; the number of whole records read.
  uint32_t ReadBlock(uint32_t first, uint32_t count);
  CRecordReader m_pro;
  std::unique_ptr<IByteSource> m_pDat;
  bool m_bReadFailed = false;

  // The records of one block of ForEachName; 64 KiB, so that the scan
  // holds little memory of its own.
  static constexpr uint32_t kBlockRecords = 789;
  std::string m_block;
};

template <class Use>
bool CCategoryFiles::ForEachName(std::stop_token stop, Use use) {
  using dbformat::kRecordSize;
  const uint32_t records = m_pro.Count();
  for (uint32_t first = 2; first <= records; first += kBlockRecords) {
    if (stop.stop_requested()) return true;
    const uint32_t want = std::min(kBlockRecords, records - first + 1);
    if (ReadBlock(first, want) != want) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_block.data());
    for (uint32_t k = 0; k < want; ++k) {
      const CRecordView record(bytes + k * kRecordSize, kRecordSize);
      if (!use(*record.Name(), dbformat::PositionOfNumber(first + k))) return true;
    }
  }
  return true;
}

}  // namespace zelkova
