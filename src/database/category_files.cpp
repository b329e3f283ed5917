/*
 * Reads names, links and index slots from one category's record and index files. After Open, a
 * walk takes its start from an index slot, then gets names and links from one cached window, while
 * a full scan loads blocks. A failed walk read sets a flag that stays until cleared or closed.
 */
#include "database/category_files.h"

#include "database/pedigree_doc.h"

namespace zelkova {

namespace {
using namespace dbformat;
}  // namespace

bool CCategoryFiles::Open(const std::string& dataDir, HorseCategory category) {
  Close();
  if (category < 0 || category >= kCategoryCount) return false;
  // The document judges the directory by the first file of each set.
  if (category != kStallion) {
    CBinaryFile probe;
    if (!probe.OpenInDirectory(dataDir, kIndexFile[0]) ||
        !probe.OpenInDirectory(dataDir, kRecordFile[0]))
      return false;
  }
  const bool first = category == kStallion;
  if (!m_dat.OpenInDirectory(dataDir, kIndexFile[category]) && first) return false;
  if (!m_pro.OpenInDirectory(dataDir, kRecordFile[category]) && first) {
    Close();
    return false;
  }
  // The division leaves a cut last record out of the count.
  m_nRecords = static_cast<uint32_t>(m_pro.Length() / kRecordSize);
  return true;
}

void CCategoryFiles::Close() {
  m_pro.Close();
  m_dat.Close();
  m_nRecords = 0;
  // No position equals -1, so the first name or link after reopening is read from the new file.
  m_nWindowPos = -1;
  m_bReadFailed = false;
}

const unsigned char* CCategoryFiles::Window(uint32_t pos, uint32_t offset, size_t n) {
  // A walk reads a record's name and then its link: one read serves both.
  if (m_nWindowPos != int64_t(pos)) {
    m_nWindowPos = pos;
    m_nWindowLength = m_pro.ReadAt(uint64_t(pos) + kWindowStart, m_window, sizeof m_window);
  }
  // A window cut short by the file's end can still serve the name, which needs its first 26 bytes;
  // the next link needs all 42.
  if (offset - kWindowStart + n > m_nWindowLength) {
    m_bReadFailed = true;
    return nullptr;
  }
  return m_window + (offset - kWindowStart);
}

std::string CCategoryFiles::ReadName(uint32_t pos) {
  const unsigned char* field = Window(pos, kOffLength, kNameReadSize);
  return field ? std::string(DecodeName(field)) : std::string();
}

uint32_t CCategoryFiles::ReadLink(uint32_t pos, int bNext) {
  const unsigned char* n = Window(pos, bNext ? kOffNext : kOffPrev, kRecNumSize);
  return n ? CPedigreeDoc::RecordPosition(n[0], n[1], n[2]) : 0;
}

uint32_t CCategoryFiles::ReadIndexSlot(int k) {
  unsigned char number[kRecNumSize];
  if (k < 0 || !m_dat.ReadExact(uint64_t(k) * kSlotSize, number, sizeof number)) {
    m_bReadFailed = true;
    return 0;
  }
  return CPedigreeDoc::RecordPosition(number[0], number[1], number[2]);
}

uint32_t CCategoryFiles::ReadBlock(uint32_t first, uint32_t count) {
  m_block.resize(size_t(count) * kRecordSize);
  // Record numbers start at 1, so first = 2 reads from byte 83. A short read counts whole records
  // only, which is how ForEachName notices it.
  const size_t got = m_pro.ReadAt(uint64_t(first - 1) * kRecordSize, m_block.data(), m_block.size());
  return static_cast<uint32_t>(got / kRecordSize);
}

}  // namespace zelkova
