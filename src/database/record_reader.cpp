/*
 * Reads the records of one attached file through a single buffer, remembering which position it
 * holds.
 */
#include "database/record_reader.h"

#include <utility>

namespace zelkova {

void CRecordReader::Attach(std::unique_ptr<IByteSource> file) {
  m_pFile = std::move(file);
  m_nCount = m_pFile ? static_cast<uint32_t>(m_pFile->Length() / dbformat::kRecordSize) : 0;
  // No uint32_t position equals -1, so the next Read fills the buffer afresh.
  m_nBufferPos = -1;
  m_nHeld = 0;
}

CRecordView CRecordReader::Read(uint32_t pos) {
  if (!m_pFile) return CRecordView();
  if (m_nBufferPos != int64_t(pos)) {
    m_nBufferPos = pos;
    m_nHeld = m_pFile->ReadAt(pos, m_buffer, sizeof m_buffer);
  }
  return CRecordView(m_buffer, m_nHeld);
}

}  // namespace zelkova
