#include "records/race_record.h"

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

bool OpenFirstCandidate(CBinaryFile& file, const std::string& dir,
                        const std::string& fileName) {
  for (const std::string& path : ReadPathCandidates(dir, fileName)) {
    if (file.Open(path)) return true;
  }
  return false;
}

}  // namespace

std::string NormalizeSmallKana(std::string name) {
  for (char& c : name) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b >= kFirstSmallKana && b <= kLastSmallKana) c = kFullSizeKana[b - kFirstSmallKana];
  }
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

RaceRecordResult ScanRaceRecordFile(const std::string& dir, const std::string& name,
                                    RaceResultBlock& block) {
  CBinaryFile file;
  if (!OpenFirstCandidate(file, dir, RaceRecordFileName(name))) {
    return RaceRecordResult::kOpenFailed;
  }
  const std::string target = NormalizeSmallKana(name);
  const uint64_t length = file.Length();
  const bool comparable = name.size() <= kRaceMaxNameLength;
  for (uint64_t offset = 0; comparable && offset < length; offset += kRaceRecordSize) {
    uint8_t storedLength = 0;
    if (!file.ReadExact(offset + kRaceOffNameLength, &storedLength, 1)) break;
    if (storedLength != name.size()) continue;
    std::string stored(storedLength, '\0');
    // A name cut short by the end of the file is not a whole name.
    if (!file.ReadExact(offset + kRaceOffName, stored.data(), stored.size())) continue;
    if (FormatHorseName(NormalizeSmallKana(stored)) != target) continue;
    RaceResultBlock found{};
    file.ReadAt(offset + kRaceOffBlock, found.data(), found.size());
    block = found;
    return RaceRecordResult::kFound;
  }
  return RaceRecordResult::kNotFound;
}

bool CPedigreeDoc::FindRaceRecord(RaceResultBlock& block) {
  const std::string subject = m_aName.empty() ? std::string() : m_aName[0];
  switch (ScanRaceRecordFile(m_strSeisekiDir, subject, block)) {
    case RaceRecordResult::kFound:
      return true;
    case RaceRecordResult::kOpenFailed:
      ReportBadDirectory();
      return false;
    case RaceRecordResult::kNotFound:
      break;
  }
  return false;
}

}  // namespace zelkova
