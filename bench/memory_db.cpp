/*
 * Keeps the database files in strings and lets the core's lookup and pedigree build read them
 * through the opener interface; the race-record scan works on a string directly. Load has to
 * succeed before the database is used, since Open serves whatever the strings hold, even nothing.
 * The sources refer to those strings without copying them, so the database must outlive every
 * source it hands out.
 */
#include "memory_db.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "database/category_files.h"
#include "database/db_format.h"
#include "database/lookup.h"
#include "database/name_format.h"
#include "database/pedigree_build.h"
#include "database/record_files.h"
#include "database/record_view.h"
#include "memory_files.h"
#include "records/race_record.h"

namespace zelkova::bench {

namespace {

using namespace dbformat;

bool ReadWhole(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

// Stops at the first file that fails, with the strings read before it already filled.
bool CMemoryDatabase::Load(const std::string& dataDir) {
  for (int c = 0; c < kCategoryCount; ++c)
    if (!ReadWhole(dataDir + "/" + kRecordFile[c], &pro[c]) ||
        !ReadWhole(dataDir + "/" + kIndexFile[c], &dat[c]))
      return false;
  return true;
}

std::unique_ptr<IByteSource> CMemoryDatabase::Open(const std::string&,
                                                   const std::string& sjisName) {
  for (int c = 0; c < kCategoryCount; ++c) {
    if (sjisName == kRecordFile[c]) return std::make_unique<CMemorySource>(pro[c]);
    if (sjisName == kIndexFile[c]) return std::make_unique<CMemorySource>(dat[c]);
  }
  return nullptr;
}

uint32_t FindHorseInMemory(CMemoryDatabase& db, int category, const std::string& text,
                           ICandidateSink& list) {
  CCategoryFiles files;
  // The empty directory is enough, because the memory opener matches by file name alone.
  if (!files.Open("", static_cast<HorseCategory>(category), FileReads::kScattered, &db)) return 0;
  return FindHorseIn(files, text, list);
}

Pedigree BuildPedigreeInMemory(CMemoryDatabase& db, const PedigreeSubject& subject,
                               int generations) {
  CRecordFiles files;
  if (!files.Open("", FileReads::kScattered, &db)) return Pedigree();
  return BuildPedigree(files, subject, generations);
}

bool FindRaceRecordInMemory(const std::string& file, const std::string& shownName,
                            RaceResultBlock& block) {
  // Only the stored name goes through FormatHorseName, so shownName must come already formatted.
  // Its length is taken before normalizing, to compare with the stored length byte.
  const std::string target = NormalizeSmallKana(shownName);
  const size_t wanted = shownName.size();
  for (size_t offset = 0; offset < file.size(); offset += kRaceRecordSize) {
    // Where char is signed, a length byte of 0x80 or more would turn into a huge size_t without
    // the cast.
    if (uint8_t(file[offset]) != wanted) continue;
    // The length byte sits at offset and the name after it; a name running past the end of the
    // file is skipped.
    if (wanted > kRaceMaxNameLength || offset + 1 + wanted > file.size()) continue;
    const std::string stored = file.substr(offset + 1, wanted);
    if (FormatHorseName(NormalizeSmallKana(stored)) != target) continue;
    const size_t from = offset + kRaceOffBlock;
    // A last record cut short gives only the bytes it has: the rest of the block keeps the
    // caller's contents, and the result is still true.
    const size_t n = from < file.size() ? std::min<size_t>(kRaceBlockSize, file.size() - from) : 0;
    if (n) std::memcpy(block.data(), file.data() + from, n);
    return true;
  }
  return false;
}

}  // namespace zelkova::bench
