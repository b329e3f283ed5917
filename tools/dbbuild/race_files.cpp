/*
 * Encodes horses' race results as fixed-size binary records and graded races as comma-separated
 * lines, and writes both into a given directory. Add encodes a record, picks its file from the
 * horse's name, and either keeps it in memory chunks or, after StreamTo, writes it to an open
 * stream. Write ends the run by writing out the chunks, or by flushing and closing the streams.
 * When streaming, it must follow the last Add, because a file opened again starts empty. Graded
 * races are all checked and gathered per file before the first file is created.
 */
#include "dbbuild/race_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/locale_text.h"
#include "database/name_format.h"
#include "dbbuild/csv_reader.h"
#include "platform/codec.h"
#include "records/graded_race.h"

namespace zelkova::build {
namespace {

// The buffer of each race-record file while streaming: some seventy files
// are open at once.
constexpr size_t kStreamBufferBytes = 64 * 1024;

constexpr uint8_t kRomanLead = 0x87, kRomanFirst = 0x54, kRomanLast = 0x5D;  // Ⅰ .. Ⅹ
const char* const kRomanSuffix[] = {" I", " II", " III", " IV", " V",
                                    " VI", " VII", " VIII", " IX", " X"};

// The file-name character of a shown name: its first byte when that is a
// half-width katakana or a byte 0x41-0x7E, otherwise 漢.
std::string RaceFileInitial(const std::string& shown) {
  // An empty name gives 0, which lies outside both ranges and so falls through to 漢, as do digits.
  uint8_t b = shown.empty() ? 0 : uint8_t(shown[0]);
  if ((b >= 0xA1 && b <= 0xDF) || (b >= 0x41 && b <= 0x7E)) return shown.substr(0, 1);
  return "\x8A\xBF";  // 漢
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Writes the parts back to back, skipping the rest after a failed one. The file is closed even
// then, and a failing close counts as a failed write, since buffered bytes may reach the disk only
// there.
bool WriteFile(const std::string& path, const std::vector<std::string>& parts, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    SetError(error, FileError(true, path, errno));
    return false;
  }
  bool ok = true;
  for (const std::string& bytes : parts)
    ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) SetError(error, FileError(false, path, errno));
  return ok;
}

}  // namespace

std::string RaceRecordName(const std::string& storedName) {
  size_t n = storedName.size();
  // A numeral takes two bytes, and with a shorter name n - 2 would wrap around.
  if (n < 2) return storedName;
  uint8_t lead = uint8_t(storedName[n - 2]), trail = uint8_t(storedName[n - 1]);
  if (lead != kRomanLead || trail < kRomanFirst || trail > kRomanLast) return storedName;
  // In capitals: the display keeps letters after a capitalised first letter.
  return storedName.substr(0, n - 2) + kRomanSuffix[trail - kRomanFirst];
}

std::string RaceRecordFileNameOnDisk(const std::string& storedName) {
  return SjisToUtf8(RaceFileInitial(FormatHorseName(RaceRecordName(storedName)))) + ".DAS";
}

// On false the record may be partly filled and must not be used.
bool EncodeRaceRecord(const RaceRecordInput& spec, uint8_t (&record)[kRaceRecordSize],
                      std::string* error) {
  // The length limit applies to the converted name, which can be longer than the stored one: 49
  // bytes ending in Ⅷ lose 2, gain the 5 of " VIII" and are refused at 52.
  const std::string name = RaceRecordName(spec.name);
  // The name in a message (made only for one: a record is made per horse).
  auto shown = [&] { return QuoteBytes(spec.name, SourceEncoding::kCp932); };
  if (name.empty() || name.size() > kRaceOffBlock - kRaceOffName) {
    SetError(error, tools::Subst(_("race record %1: the name must be 1 to 51 bytes"), {shown()}));
    return false;
  }
  if (spec.graded.size() > size_t(kGradedSlotCount)) {
    SetError(error, tools::Subst(_("race record %1: more than ten graded races"), {shown()}));
    return false;
  }
  // Unused graded slots and the bytes after the name stay zero.
  std::memset(record, 0, sizeof record);
  record[kRaceOffNameLength] = uint8_t(name.size());
  std::memcpy(record + kRaceOffName, name.data(), name.size());
  uint8_t* block = record + kRaceOffBlock;
  for (size_t s = 0; s < spec.graded.size(); ++s) {
    const GradedResult& g = spec.graded[s];
    if (g.key.empty() || g.key.size() > 3) {
      SetError(error, tools::Subst(_("race record %1: race key %2 is not 1 to 3 bytes"),
                                   {shown(), QuoteBytes(g.key, SourceEncoding::kCp932)}));
      return false;
    }
    if (!GradedRaceFileName(uint8_t(g.country))) {
      SetError(error, tools::Subst(_("race record %1: country letter %2 names no graded-race file"),
                                   {shown(), QuoteBytes(std::string(1, g.country), SourceEncoding::kCp932)}));
      return false;
    }
    uint8_t* slot = block + kGradedSlotSize * s;
    // The length byte counts country, key and finish but not itself: a key of 2 bytes gives 4,
    // with the country at 1, the key at 2 and 3, and the finish at 4.
    slot[0] = uint8_t(g.key.size() + 2);
    slot[1] = uint8_t(g.country);
    std::memcpy(slot + 2, g.key.data(), g.key.size());
    slot[2 + g.key.size()] = uint8_t(g.finish);
  }
  block[kBlockOffCareerStarts] = spec.careerStarts;
  block[kBlockOffCareerWins] = spec.careerWins;
  // Starts and wins alternate: age 5 is a = 2, so its starts are at offset 4 and its wins at 5.
  for (int a = 0; a < 6; ++a) {
    block[kBlockOffAges + 2 * a] = spec.ageStarts[a];
    block[kBlockOffAges + 2 * a + 1] = spec.ageWins[a];
  }
  return true;
}

bool CRaceRecordWriter::Open(const std::string& fileName, CFile* file, std::string* error) {
  file->path = m_strStreamDir + "/" + fileName;
  file->stream.reset(std::fopen(file->path.c_str(), "wb"));
  if (!file->stream) {
    SetError(error, FileError(true, file->path, errno));
    return false;
  }
  // The buffer size has to be set before the first write to the stream.
  std::setvbuf(file->stream.get(), nullptr, _IOFBF, kStreamBufferBytes);
  for (const std::string& chunk : file->chunks) {
    if (std::fwrite(chunk.data(), 1, chunk.size(), file->stream.get()) != chunk.size()) {
      SetError(error, FileError(false, file->path, errno));
      return false;
    }
  }
  // Swapping with an empty vector gives the memory back, which clear() would not do for the
  // vector's own storage.
  std::vector<std::string>().swap(file->chunks);
  return true;
}

bool CRaceRecordWriter::Add(const RaceRecordInput& spec, std::string* error) {
  uint8_t record[kRaceRecordSize];
  if (!EncodeRaceRecord(spec, record, error)) return false;
  const std::string fileName = RaceRecordFileNameOnDisk(spec.name);
  // Reached only after encoding succeeded, so a refused record creates no entry and no file.
  CFile& file = m_mapFile[fileName];
  if (!m_strStreamDir.empty()) {
    if (!file.stream && !Open(fileName, &file, error)) return false;
    if (std::fwrite(record, 1, sizeof record, file.stream.get()) == sizeof record) return true;
    SetError(error, FileError(false, file.path, errno));
    return false;
  }
  std::vector<std::string>& chunks = file.chunks;
  // A chunk holds 512 records; the next one starts a new chunk, so append never outgrows the
  // reserved room.
  if (chunks.empty() || chunks.back().size() + sizeof record > kChunkBytes) {
    chunks.emplace_back();
    chunks.back().reserve(kChunkBytes);
  }
  chunks.back().append(reinterpret_cast<char*>(record), sizeof record);
  return true;
}

bool CRaceRecordWriter::StreamTo(const std::string& dir, std::string* error) {
  // Set first, because Open builds its path from it. Files first met later are opened by Add.
  m_strStreamDir = dir;
  for (auto& [fileName, file] : m_mapFile)
    if (!file.stream && !Open(fileName, &file, error)) return false;
  return true;
}

bool CRaceRecordWriter::Write(const std::string& dir, std::string* error) {
  if (m_strStreamDir.empty()) {
    for (const auto& [fileName, file] : m_mapFile)
      if (!WriteFile(dir + "/" + fileName, file.chunks, error)) return false;
    return true;
  }
  // Here dir is not used: the files are already in the directory given to StreamTo.
  bool ok = true;
  for (auto& [fileName, file] : m_mapFile) {
    if (!file.stream) continue;
    // Ownership is released so that the explicit fclose, whose result is needed, is the only one.
    std::FILE* f = file.stream.release();
    const bool written = std::fflush(f) == 0 && !std::ferror(f);
    // Saved because fclose may overwrite errno. After a failure the loop goes on closing the other
    // files, but only the first failure is reported.
    const int code = errno;
    if ((std::fclose(f) != 0 || !written) && ok) {
      SetError(error, FileError(false, file.path, written ? errno : code));
      ok = false;
    }
  }
  return ok;
}

bool CheckGradedRace(const GradedRaceInput& race, std::string* error) {
  auto fail = [&](const std::string& why) {
    SetError(error, tools::Subst(_("graded race %1: %2"),
                                 {QuoteBytes(race.raceField, SourceEncoding::kCp932), why}));
    return false;
  };
  if (!GradedRaceFileName(uint8_t(race.country)))
    return fail(tools::Subst(_("country letter %1 names no file"),
                             {QuoteBytes(std::string(1, race.country), SourceEncoding::kCp932)}));
  if (race.raceField.empty() || race.raceField.size() > kGradedMaxRaceField)
    return fail(_("the race name must be 1 to 49 bytes"));
  if (race.course.empty() || race.course.size() > kGradedMaxCourse)
    return fail(_("the course must be 1 to 9 bytes"));
  if (race.key.empty() || race.key.size() > kGradedMaxKey) return fail(_("the key must be 1 to 9 bytes"));
  // A plain byte search is enough: the second byte of a Shift-JIS character is never 0x2C.
  if (race.raceField.find(',') != std::string::npos || race.course.find(',') != std::string::npos)
    return fail(_("the race name and the course may not contain a comma"));
  // The bytes are read as unsigned, so Shift-JIS bytes from 0x80 up do not count as below 0x20.
  for (const std::string* s : {&race.raceField, &race.course, &race.key})
    for (unsigned char c : *s)
      if (c < 0x20 || c == 0x7F) return fail(_("a control character (a line end, TAB, ...) inside a field"));
  // The earlier checks guarantee a first byte that is not zero; strchr would match a zero with the
  // end of its list.
  if (std::strchr(" \t\v\f", race.raceField[0])) return fail(_("the race name begins with white space"));
  if (race.grade < 0 || race.grade > 255) return fail(_("the grade must be 0 to 255"));
  return true;
}

bool WriteGradedRaceFiles(const std::string& dir, const std::vector<GradedRaceInput>& races,
                          std::string* error) {
  std::map<std::string, std::string> files;
  for (const GradedRaceInput& r : races) {
    if (!CheckGradedRace(r, error)) return false;
    // The check above has ruled out a null file name, and lines for the same file are appended in
    // the order given.
    files[GradedRaceFileName(uint8_t(r.country))] +=
        r.raceField + "," + r.course + "," + std::to_string(r.grade) + "," + r.key + "\r\n";
  }
  for (const auto& [fileName, text] : files)
    if (!WriteFile(dir + "/" + fileName, {text}, error)) return false;
  return true;
}

}  // namespace zelkova::build
