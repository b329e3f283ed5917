// Opening and closing the database file sets, and the small reads the
// lookup and the build rest on.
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
  const unsigned char number[kRecNumSize] = {b0, b1, b2, 0};
  return PositionOfNumber(DecodeRecordNumber(number));
}

CRecordView CPedigreeDoc::ReadRecord(HorseCategory category, uint32_t pos) {
  if (!ValidCategory(category)) {
    m_bReadFailed = true;
    return CRecordView();
  }
  // The lookup reads a name and then a link, the build a record's fields,
  // of the same record: one read serves them.
  if (m_window.category != category || m_window.pos != pos) {
    m_window.category = category;
    m_window.pos = pos;
    m_window.length = m_filePro[category].ReadAt(pos, m_window.bytes, sizeof m_window.bytes);
  }
  return CRecordView(m_window.bytes, m_window.length);
}

uint32_t CPedigreeDoc::RecordCount(HorseCategory category) const {
  if (!ValidCategory(category)) return 0;
  return static_cast<uint32_t>(m_filePro[category].Length() / kRecordSize);
}

std::string CPedigreeDoc::ReadName(HorseCategory category, uint32_t pos) {
  const std::optional<std::string_view> name = ReadRecord(category, pos).Name();
  if (!name) m_bReadFailed = true;
  return name ? std::string(*name) : std::string();
}

uint32_t CPedigreeDoc::ReadLink(HorseCategory category, uint32_t pos, int bNext) {
  const std::optional<uint32_t> link =
      ReadRecord(category, pos).Position(bNext ? RecordLink::kNext : RecordLink::kPrev);
  if (!link) m_bReadFailed = true;
  return link.value_or(0);
}

uint32_t CPedigreeDoc::ReadIndexSlot(HorseCategory category, int k) {
  unsigned char number[kRecNumSize];
  if (k < 0 || !ValidCategory(category) ||
      !m_fileDat[category].ReadExact(uint64_t(k) * kSlotSize, number, sizeof number)) {
    m_bReadFailed = true;
    return 0;
  }
  return PositionOfNumber(DecodeRecordNumber(number));
}

}  // namespace zelkova
