#include "records/race_record.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "database/name_format.h"
#include "database/pedigree_doc.h"
#include "platform/binary_file.h"
#include "platform/paths.h"

namespace zelkova {
namespace {

// 漢: the file of every name that does not begin with a letter or kana.
constexpr char kKanjiInitial[] = "\x8A\xBF";  // 漢
constexpr char kRaceFileExtension[] = ".DAS";

// Full-size forms of the half-width small kana 0xA7 to 0xAF, in order.
constexpr char kFullSizeKana[] = "\xB1\xB2\xB3\xB4\xB5\xD4\xD5\xD6\xC2";  // ｱｲｳｴｵﾔﾕﾖﾂ
constexpr unsigned char kFirstSmallKana = 0xA7;
constexpr unsigned char kLastSmallKana = 0xAF;

bool IsOwnFileInitial(unsigned char b) {
  return (b >= 0xA1 && b <= 0xDF) || (b >= 0x41 && b <= 0x7E);
}

// Reads a race-record file forward through a buffer of whole records, so
// that a scan costs one positioned read per kChunkRecords records rather
// than one per record. The buffer lives for one scan; a file that shrinks
// meanwhile ends the scan where its data end.
class CRecordChunks {
 public:
  explicit CRecordChunks(const CBinaryFile& file)
      : m_file(file), m_buffer(kChunkRecords * kRaceRecordSize) {}

  // The record at `offset` (a multiple of the record size): its bytes and
  // how many of them the file holds, 1 to 128; 0 when none.
  size_t Record(uint64_t offset, const uint8_t** bytes) {
    if (offset < m_start || offset >= m_start + m_length) {
      m_start = offset;
      m_length = m_file.ReadAt(offset, m_buffer.data(), m_buffer.size());
    }
    if (offset >= m_start + m_length) return 0;
    *bytes = m_buffer.data() + (offset - m_start);
    return static_cast<size_t>(std::min<uint64_t>(kRaceRecordSize, m_start + m_length - offset));
  }

 private:
  static constexpr size_t kChunkRecords = 256;  // 32 KiB
  const CBinaryFile& m_file;
  std::vector<uint8_t> m_buffer;
  uint64_t m_start = 0;
  uint64_t m_length = 0;
};

bool OpenFirstCandidate(CBinaryFile& file, const std::string& dir,
                        const std::string& fileName) {
  for (const std::string& path : ReadPathCandidates(dir, fileName)) {
    if (file.Open(path)) return true;
  }
  return false;
}

}  // namespace

uint8_t FullSizeKana(uint8_t b) {
  if (b < kFirstSmallKana || b > kLastSmallKana) return b;
  return static_cast<uint8_t>(kFullSizeKana[b - kFirstSmallKana]);
}

std::string NormalizeSmallKana(std::string name) {
  for (char& c : name) c = static_cast<char>(FullSizeKana(static_cast<uint8_t>(c)));
  return name;
}

std::string RaceRecordFileName(const std::string& name) {
  std::string fileName;
  if (!name.empty() && IsOwnFileInitial(static_cast<unsigned char>(name[0]))) {
    fileName = name.substr(0, 1);
  } else {
    fileName = kKanjiInitial;
  }
  return fileName + kRaceFileExtension;
}

bool ComparedRaceName(const uint8_t* record, size_t held, std::string* name) {
  const uint8_t storedLength = record[kRaceOffNameLength];
  // A name cut short by the end of the file is not a whole name.
  if (kRaceOffName + storedLength > held) return false;
  name->assign(reinterpret_cast<const char*>(record + kRaceOffName), storedLength);
  *name = FormatHorseName(NormalizeSmallKana(std::move(*name)));
  return true;
}

RaceResultBlock RaceBlockOf(const uint8_t* record, size_t held) {
  RaceResultBlock block{};
  if (held > kRaceOffBlock)
    std::memcpy(block.data(), record + kRaceOffBlock,
                std::min<size_t>(held - kRaceOffBlock, block.size()));
  return block;
}

RaceRecordResult ScanRaceRecordFile(const std::string& dir, const std::string& name,
                                    RaceResultBlock& block) {
  CBinaryFile file;
  if (!OpenFirstCandidate(file, dir, RaceRecordFileName(name))) {
    return RaceRecordResult::kOpenFailed;
  }
  const std::string target = NormalizeSmallKana(name);
  const uint64_t length = file.Length();
  const bool comparable = name.size() <= kRaceMaxNameLength;
  CRecordChunks records(file);
  std::string stored;
  for (uint64_t offset = 0; comparable && offset < length; offset += kRaceRecordSize) {
    const uint8_t* record = nullptr;
    const size_t held = records.Record(offset, &record);
    if (held == 0) break;  // the file shrank since its length was taken
    if (record[kRaceOffNameLength] != name.size()) continue;
    if (!ComparedRaceName(record, held, &stored) || stored != target) continue;
    block = RaceBlockOf(record, held);
    return RaceRecordResult::kFound;
  }
  return RaceRecordResult::kNotFound;
}

bool FindRaceRecord(CPedigreeDoc& doc, RaceResultBlock& block) {
  return FindRaceRecord(doc, doc.Shown().SubjectName(), block);
}

bool FindRaceRecord(CPedigreeDoc& doc, const std::string& shownName, RaceResultBlock& block) {
  switch (ScanRaceRecordFile(doc.Directories().m_strSeisekiDir, shownName, block)) {
    case RaceRecordResult::kFound:
      return true;
    case RaceRecordResult::kOpenFailed:
      doc.ReportBadDirectory();
      return false;
    case RaceRecordResult::kNotFound:
      break;
  }
  return false;
}

}  // namespace zelkova
