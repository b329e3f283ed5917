// The reads of one record file, record by record: each read gives a view of
// the bytes the file holds of the record now, through a buffer of the
// reader's own. A read of the record read last is served from the buffer,
// so that a walk's reads of one record's name and link cost one read.
#pragma once

#include <cstdint>
#include <memory>

#include "database/db_format.h"
#include "database/record_view.h"
#include "platform/byte_source.h"

namespace zelkova {

class CRecordReader {
 public:
  CRecordReader() = default;
  CRecordReader(const CRecordReader&) = delete;
  CRecordReader& operator=(const CRecordReader&) = delete;

  // Reads from `file` (none: every read fails) from now on; the whole
  // records it holds now are its count.
  void Attach(std::unique_ptr<IByteSource> file);
  void Close() { Attach(nullptr); }
  bool IsOpen() const { return m_pFile != nullptr; }
  // Whole records of the file when it was attached.
  uint32_t Count() const { return m_nCount; }
  // The file itself, for passes over it in blocks; null when none.
  const IByteSource* File() const { return m_pFile.get(); }

  // The record at `pos` as the file holds it now; the view lives until the
  // next Read or Close. A position past the end (record number 0
  // included) or a missing file gives a view that holds nothing.
  CRecordView Read(uint32_t pos);

 private:
  std::unique_ptr<IByteSource> m_pFile;
  uint32_t m_nCount = 0;
  int64_t m_nBufferPos = -1;  // the position the buffer holds; -1 none
  size_t m_nHeld = 0;
  unsigned char m_buffer[dbformat::kRecordSize];
};

}  // namespace zelkova
