// The three record files of a data directory ("NEWB0.PRO" to "NEWB2.PRO",
// by HorseCategory), opened together for one operation and closed when it
// ends: the pedigree build, a horse's facts, the recent horses and a
// horse's family read through them. Nothing is kept afterwards, so the
// files may be replaced between two operations.
#pragma once

#include <cstdint>
#include <string>

#include "database/horse_category.h"
#include "database/record_reader.h"
#include "database/record_view.h"
#include "platform/disk_file_opener.h"

namespace zelkova {

class IFileOpener;

class CRecordFiles {
 public:
  CRecordFiles() = default;
  CRecordFiles(const CRecordFiles&) = delete;
  CRecordFiles& operator=(const CRecordFiles&) = delete;

  // Opens the three files of `dataDir` (Shift-JIS) through `opener`, or
  // from the disk for `reads` when it is null. Only the first file tells a
  // wrong directory: false, with every file closed, when "NEWB0.PRO"
  // cannot be opened; a missing second or third file is left closed and
  // its reads fail.
  bool Open(const std::string& dataDir, FileReads reads, IFileOpener* opener = nullptr);
  void Close();
  bool IsOpen(HorseCategory category) const;

  // Whole records of the file of `category` when it was opened; 0 for
  // none of the three.
  uint32_t Count(HorseCategory category) const;
  // Whether record number `number` is a whole record of that file.
  bool Holds(HorseCategory category, uint32_t number) const {
    return number >= 1 && number <= Count(category);
  }

  // The record at `ref` as its file holds it now (CRecordReader::Read);
  // a view that holds nothing for a category none of the three.
  CRecordView Read(RecordRef ref);
  // The file of `category` for passes over it in blocks; null when none.
  const IByteSource* File(HorseCategory category) const;

 private:
  static bool Valid(HorseCategory category) {
    return category >= 0 && category < dbformat::kCategoryCount;
  }
  CRecordReader m_files[dbformat::kCategoryCount];
};

}  // namespace zelkova
