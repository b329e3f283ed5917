// Graded-race files: one Shift-JIS text file per country in the
// graded-race directory, one race per line, four comma-separated fields:
//   field 1  race name; a "*" or "/" and what follows is not shown  1-49 bytes
//   field 2  course text; a trailing "T" marks a turf race           1-9 bytes
//   field 3  grade, a decimal integer (0 none, 1-3 GI-GIII, 4 local) low 8 bits kept
//   field 4  race key: the rest of the line, commas and blanks too  1-9 bytes
// Lines end in LF or CR LF; white space between lines is skipped, but
// blanks at the very start of the file belong to the first race name.
// A line that breaks any of these rules is skipped whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelkova {

class IByteSource;

inline constexpr size_t kGradedMaxRaceField = 49;
inline constexpr size_t kGradedMaxCourse = 9;
inline constexpr size_t kGradedMaxKey = 9;

// The file of a country letter ("AUS.GRD" ... "USA.GRD"; R is Italy, I is
// Ireland), or nullptr for a letter that names no file.
const char* GradedRaceFileName(uint8_t country);

// The shown race name of a field 1: everything before the first "*" or "/".
std::string RaceNameOf(const std::string& raceField);

// One well-formed line of a graded-race file.
struct GradedRaceLine {
  std::string raceField;
  std::string course;
  uint8_t grade = 0;
  std::string key;
};

// Reads the lines of an open graded-race file (a CBinaryFile or a copy in
// memory) from its start, through a buffer of fixed size, so a file of any
// size or shape costs bounded memory and every call moves forward until the
// end of the file. The file must outlive the reader.
class CGradedRaceReader {
 public:
  explicit CGradedRaceReader(const IByteSource& file);

  // The next well-formed line into `line`; malformed lines are passed over.
  // False at the end of the file.
  bool ReadLine(GradedRaceLine& line);

 private:
  static constexpr int kEnd = -1;
  static constexpr size_t kChunkSize = 64 * 1024;

  int PeekRaw();  // next file byte, unconverted
  int Peek();     // next text byte, not consumed
  int Get();      // next text byte
  bool ParseLine(GradedRaceLine& line);
  bool ReadField(char stop, size_t maxBytes, std::string& out);
  bool ReadGrade(uint8_t& grade);
  void SkipRestOfLine();
  void SkipWhiteSpace();

  const IByteSource& m_file;
  std::vector<char> m_buffer;
  size_t m_bufferPos = 0;
  uint64_t m_fileOffset = 0;  // file offset of the byte after the buffer
  bool m_bEnd = false;        // end of the data: end of file, read error or Ctrl-Z
  bool m_bFirstLine = true;   // no white space is skipped before the first line
  bool m_bPeeked = false;     // m_nPeeked holds the next text byte
  int m_nPeeked = kEnd;
};

// A race found by its key.
struct GradedRace {
  std::string name;    // the shown race name (RaceNameOf field 1)
  uint8_t grade = 0;   // field 3, low 8 bits
  std::string course;  // field 2 as stored
};

enum class GradedLookup {
  kFound,       // *race was filled from the first line with that key
  kNotFound,    // the file was read to its end; no line has that key
  kOpenFailed,  // the letter names no file, or the file cannot be opened
};

// Looks the race key up in the country's file in the Shift-JIS directory
// `dir` (the UTF-8 path first, then the raw Shift-JIS bytes). The key is
// compared byte for byte with field 4.
GradedLookup FindGradedRace(const std::string& dir, uint8_t country,
                            const std::string& key, GradedRace* race);

}  // namespace zelkova
