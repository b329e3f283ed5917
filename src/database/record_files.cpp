/*
 * Keeps one record reader per horse category and passes counts, reads and block access on to it,
 * once the category is known to index the array.
 */
#include "database/record_files.h"

#include "platform/byte_source.h"

namespace zelkova {

bool CRecordFiles::Open(const std::string& dataDir, FileReads reads, IFileOpener* opener) {
  // Drops the files of an earlier directory, so that a false return below leaves none of them
  // readable.
  Close();
  // Declared outside the loop because `files` may refer to it throughout.
  CDiskFileOpener disk(reads);
  IFileOpener& files = opener ? *opener : disk;
  for (int c = 0; c < dbformat::kCategoryCount; ++c) {
    m_files[c].Attach(files.Open(dataDir, dbformat::kRecordFile[c]));
    if (c == kStallion && !m_files[c].IsOpen()) return false;
  }
  return true;
}

void CRecordFiles::Close() {
  for (CRecordReader& file : m_files) file.Close();
}

bool CRecordFiles::IsOpen(HorseCategory category) const {
  return Valid(category) && m_files[category].IsOpen();
}

uint32_t CRecordFiles::Count(HorseCategory category) const {
  return Valid(category) ? m_files[category].Count() : 0;
}

CRecordView CRecordFiles::Read(RecordRef ref) {
  return Valid(ref.category) ? m_files[ref.category].Read(ref.pos) : CRecordView();
}

const IByteSource* CRecordFiles::File(HorseCategory category) const {
  return Valid(category) ? m_files[category].File() : nullptr;
}

}  // namespace zelkova
