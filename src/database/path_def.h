// PATH.DEF: a Shift-JIS text file of at least five lines that sets the four
// directories at once, read for the directory dialog's import.
//
//   line 1: 12-character prefix, then the race-record directory
//   line 2:  8-character prefix, then the data directory
//   line 3:  not used
//   line 4:  9-character prefix, then the text-output directory
//   line 5:  7-character prefix, then the graded-race directory
//
// The prefixes are skipped by length; their characters are never looked at.
// A value is the rest of its line without the line end (CR LF or LF),
// blanks kept. Lines are read as a text-mode fgets with an 80-byte buffer
// reads them: at most 79 characters including the line end, the rest of a
// longer line being the next line. Lines after the fifth are not read.
//
// The import is all or nothing: on any fault no value is given, and the
// fault says why, for the user's message.
#pragma once

#include <string>
#include <string_view>

namespace zelkova {

// Prefix lengths of lines 1, 2, 4 and 5, in characters.
inline constexpr size_t kPathDefSeisekiPrefix = 12;
inline constexpr size_t kPathDefDataPrefix = 8;
inline constexpr size_t kPathDefTxtPrefix = 9;
inline constexpr size_t kPathDefG1Prefix = 7;
// A line is read with at most this many characters, its line end included.
inline constexpr size_t kPathDefMaxLine = 79;
inline constexpr int kPathDefLines = 5;

// The four directories read from the file (Shift-JIS, as they stand).
struct PathDefDirs {
  std::string m_strSeisekiDir;  // line 1
  std::string m_strDataDir;     // line 2
  std::string m_strTxtDir;      // line 4
  std::string m_strG1Dir;       // line 5
};

enum class PathDefFault {
  kNone,
  kOpen,         // the file cannot be opened (missing, not a regular file, no access)
  kRead,         // reading failed
  kTooFewLines,  // the file ends before line 5
  kShortLine,    // a line is shorter than its prefix (m_nLine)
  kNulByte,      // a line read holds a NUL byte (m_nLine): not a text file
};

struct PathDefError {
  PathDefFault m_nFault = PathDefFault::kNone;
  int m_nLine = 0;  // the line concerned (1..5), 0 when none
};

// Reads the file at `path` (a file-system path). True and all four values
// in *dirs on success; false, *dirs untouched and *error set on a fault.
bool ReadPathDef(const std::string& path, PathDefDirs* dirs, PathDefError* error);

// The same for the file's bytes.
bool ParsePathDef(std::string_view bytes, PathDefDirs* dirs, PathDefError* error);

// The user's message for a fault, Shift-JIS (empty for kNone).
std::string PathDefMessage(const PathDefError& error);

}  // namespace zelkova
