// Opening and closing the database file sets, and the small reads the
// lookup and the build rest on.
#include <cstring>

#include "database/db_format.h"
#include "database/pedigree_doc.h"

namespace zelkova {

namespace {

using namespace dbformat;


// Opens the three files of a set. Only the first is checked: when it is
// missing the wrong-directory message is shown and the set stays closed.
// A missing second or third file is left closed; reads from it fail.
bool OpenSet(CBinaryFile (&files)[kCategoryCount], const char* const (&names)[kCategoryCount],
             const std::string& dir, CPedigreeDoc& doc) {
  for (CBinaryFile& file : files) file.Close();
  if (!files[0].OpenInDirectory(dir, names[0])) {
    doc.ReportBadDirectory();
    return false;
  }
  for (int c = 1; c < kCategoryCount; ++c) files[c].OpenInDirectory(dir, names[c]);
  return true;
}

bool ValidCategory(HorseCategory category) { return category >= 0 && category < kCategoryCount; }

}  // namespace

bool CPedigreeDoc::OpenProFiles() {
  m_window.category = -1;
  return OpenSet(m_filePro, kRecordFile, m_strDataDir, *this);
}

void CPedigreeDoc::CloseProFiles() {
  m_window.category = -1;
  for (CBinaryFile& file : m_filePro) file.Close();
}

bool CPedigreeDoc::OpenDatFiles() { return OpenSet(m_fileDat, kIndexFile, m_strDataDir, *this); }

void CPedigreeDoc::CloseDatFiles() {
  for (CBinaryFile& file : m_fileDat) file.Close();
}

uint32_t CPedigreeDoc::RecordPosition(uint8_t b0, uint8_t b1, uint8_t b2) {
  // Unsigned 32-bit arithmetic: record number 0 wraps to a position far
  // past the end of any record file, so reading it fails cleanly.
  const uint32_t number = uint32_t(b0) + 256u * b1 + 65536u * b2;
  return (number - 1u) * kRecordSize;
}

bool CPedigreeDoc::ReadRecordBytes(HorseCategory category, uint32_t pos, uint32_t offset,
                                   void* buf, size_t n) {
  static_assert(sizeof m_window.bytes == kWindowEnd - kWindowStart);
  if (!ValidCategory(category)) {
    m_bReadFailed = true;
    return false;
  }
  if (offset < kWindowStart || offset + n > kWindowEnd) {
    if (m_filePro[category].ReadExact(uint64_t(pos) + offset, buf, n)) return true;
    m_bReadFailed = true;
    return false;
  }
  // The lookup reads a name and then a link, the build a head and then a
  // year, of the same record: one read of the window serves both.
  if (m_window.category != category || m_window.pos != pos) {
    m_window.category = category;
    m_window.pos = pos;
    m_window.length = m_filePro[category].ReadAt(uint64_t(pos) + kWindowStart, m_window.bytes,
                                                 sizeof m_window.bytes);
  }
  if (offset - kWindowStart + n > m_window.length) {
    m_bReadFailed = true;
    return false;
  }
  std::memcpy(buf, m_window.bytes + (offset - kWindowStart), n);
  return true;
}

uint32_t CPedigreeDoc::RecordCount(HorseCategory category) const {
  if (!ValidCategory(category)) return 0;
  return static_cast<uint32_t>(m_filePro[category].Length() / kRecordSize);
}

std::string CPedigreeDoc::NameFromField(const unsigned char* lengthAndName) {
  return std::string(DecodeName(lengthAndName));
}

std::string CPedigreeDoc::ReadName(HorseCategory category, uint32_t pos) {
  unsigned char field[kNameReadSize];
  if (!ReadRecordBytes(category, pos, kOffLength, field, sizeof field)) return std::string();
  return NameFromField(field);
}

uint32_t CPedigreeDoc::ReadLink(HorseCategory category, uint32_t pos, int bNext) {
  unsigned char number[kRecNumSize];
  if (!ReadRecordBytes(category, pos, bNext ? kOffNext : kOffPrev, number, sizeof number)) return 0;
  return RecordPosition(number[0], number[1], number[2]);
}

uint32_t CPedigreeDoc::ReadIndexSlot(HorseCategory category, int k) {
  unsigned char number[kRecNumSize];
  if (k < 0 || !ValidCategory(category) ||
      !m_fileDat[category].ReadExact(uint64_t(k) * kSlotSize, number, sizeof number)) {
    m_bReadFailed = true;
    return 0;
  }
  return RecordPosition(number[0], number[1], number[2]);
}

}  // namespace zelkova
