// Writers for the race-record files ("<c>.DAS", 128-byte records) and the
// graded-race files ("AUS.GRD" ... "USA.GRD", Shift-JIS lines
// "name,course,grade,key" with CR LF). Names and texts are Shift-JIS bytes;
// file names on disk are UTF-8 ("N.DAS", "ﾉ.DAS", "漢.DAS").
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "records/race_block.h"

namespace zelkova::build {

// One graded race a horse ran: the country letter of the graded-race file,
// the race key (1 to 3 bytes) and the finishing code ("1" to "9", or
// another byte for a disqualification).
struct GradedResult {
  char country = 'J';
  std::string key;
  char finish = '1';
};

struct RaceRecordInput {
  std::string name;  // the horse's name as the database stores it
  uint8_t careerStarts = 0, careerWins = 0;
  uint8_t ageStarts[6] = {}, ageWins[6] = {};  // ages 3, 4, 5, 6, 7, 8 and over
  std::vector<GradedResult> graded;            // at most 10
};

// The name a race record is kept under: the stored name with a final
// double-byte numeral Ⅰ to Ⅹ written as " I" to " X", as the pedigree shows
// it (so a horse stored with Ⅱ is found under its shown name).
std::string RaceRecordName(const std::string& storedName);

// The UTF-8 file name of the race-record file of a stored name: the first
// byte of the shown name ("deep impact" -> "D.DAS"), or "漢.DAS".
std::string RaceRecordFileNameOnDisk(const std::string& storedName);

// Encodes one record; false with a message when the name is empty or over
// 51 bytes, there are more than ten graded results, a key is not 1 to 3
// bytes, or a country letter names no graded-race file.
bool EncodeRaceRecord(const RaceRecordInput& spec, uint8_t (&record)[kRaceRecordSize],
                      std::string* error);

// Collects race records and writes them file by file, in the order added;
// or, once streaming, sends each record straight to its file.
class CRaceRecordWriter {
 public:
  bool Add(const RaceRecordInput& spec, std::string* error = nullptr);
  // From now on every record goes to its file in `dir` (which must exist)
  // as it is added, those added so far first, so that a large set is never
  // held whole. Write then only finishes the files.
  bool StreamTo(const std::string& dir, std::string* error = nullptr);
  // Writes every file into `dir` (which must exist), or finishes the files
  // of the directory streamed to.
  bool Write(const std::string& dir, std::string* error = nullptr);
  size_t FileCount() const { return m_mapFile.size(); }

 private:
  // One file's records not yet written, or its stream.
  struct CFile {
    struct CCloser {
      void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::vector<std::string> chunks;
    std::unique_ptr<std::FILE, CCloser> stream;
    std::string path;
  };
  bool Open(const std::string& fileName, CFile* file, std::string* error);
  // UTF-8 file name -> its records: in chunks of fixed size, so that a
  // large set does not waste the spare room of one growing buffer per
  // file, or a stream.
  static constexpr size_t kChunkBytes = 512 * kRaceRecordSize;
  std::map<std::string, CFile> m_mapFile;
  std::string m_strStreamDir;  // empty when not streaming
};

struct GradedRaceInput {
  char country = 'J';
  std::string raceField;  // race name, optionally "*" or "/" and hidden text; 1-49 bytes
  std::string course;     // 1-9 bytes, "T" at the end for turf
  int grade = 1;          // 0 none, 1-3 GI-GIII, 4 local
  std::string key;        // 1-9 bytes
};

// Checks one graded race for what a reader of the file needs: known
// country, fields within their limits, no comma in name or course, no line
// end anywhere, and a name that does not begin with white space (it would
// be skipped on reading).
bool CheckGradedRace(const GradedRaceInput& race, std::string* error);

// Writes the graded-race files into `dir`: one file per country that has
// races, lines in the order given.
bool WriteGradedRaceFiles(const std::string& dir, const std::vector<GradedRaceInput>& races,
                          std::string* error = nullptr);

}  // namespace zelkova::build
