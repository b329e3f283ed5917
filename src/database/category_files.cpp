/*
 * Opens one category's index and record files and serves byte positions and names to a walk along
 * the name chain, or blocks of whole records to a scan. The walk's reads share one failure flag,
 * which stays set until it is cleared or the files are closed.
 */
#include "database/category_files.h"

namespace zelkova {

namespace {
using namespace dbformat;
}  // namespace

bool CCategoryFiles::Open(const std::string& dataDir, HorseCategory category, FileReads reads,
                          IFileOpener* opener) {
  Close();
  if (category < 0 || category >= kCategoryCount) return false;
  CDiskFileOpener disk(reads);
  IFileOpener& files = opener ? *opener : disk;
  // The document judges the directory by the first file of each set.
  if (category != kStallion &&
      (!files.Open(dataDir, kIndexFile[0]) || !files.Open(dataDir, kRecordFile[0])))
    return false;
  // Stallion files are themselves the first of each set, so only for them does a failed open here
  // make Open return false.
  const bool first = category == kStallion;
  m_pDat = files.Open(dataDir, kIndexFile[category]);
  if (!m_pDat && first) return false;
  m_pro.Attach(files.Open(dataDir, kRecordFile[category]));
  if (!m_pro.IsOpen() && first) {
    Close();
    return false;
  }
  return true;
}

void CCategoryFiles::Close() {
  m_pro.Close();
  m_pDat.reset();
  m_bReadFailed = false;
}

std::string CCategoryFiles::ReadName(uint32_t pos) {
  const std::optional<std::string_view> name = m_pro.Read(pos).Name();
  if (!name) m_bReadFailed = true;
  return name ? std::string(*name) : std::string();
}

uint32_t CCategoryFiles::ReadLink(uint32_t pos, bool next) {
  const std::optional<uint32_t> link =
      m_pro.Read(pos).Position(next ? RecordLink::kNext : RecordLink::kPrev);
  if (!link) m_bReadFailed = true;
  // 0 is also the position of record 1, so only ReadFailed tells a failure apart.
  return link.value_or(0);
}

uint32_t CCategoryFiles::ReadIndexSlot(int k) {
  unsigned char number[kRecNumSize];
  if (k < 0 || !m_pDat || m_pDat->ReadAt(uint64_t(k) * kSlotSize, number, sizeof number) !=
                              sizeof number) {
    m_bReadFailed = true;
    return 0;
  }
  // A stored number 0 wraps to 4294967213 without setting the flag; reading there then fails.
  return PositionOfNumber(DecodeRecordNumber(number));
}

uint32_t CCategoryFiles::ReadBlock(uint32_t first, uint32_t count) {
  m_block.resize(size_t(count) * kRecordSize);
  const IByteSource* file = m_pro.File();
  const size_t got =
      file ? file->ReadAt(uint64_t(first - 1) * kRecordSize, m_block.data(), m_block.size()) : 0;
  // Division drops a cut last record: 200 bytes give 2. ForEachName compares this count, not the
  // flag.
  return static_cast<uint32_t>(got / kRecordSize);
}

}  // namespace zelkova
