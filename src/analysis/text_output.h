// The pedigree text file: a pedigree of 3 to 7 generations and its cross
// list, written as Shift-JIS with CR LF line ends into the text directory.
#pragma once

#include <string>
#include <vector>

#include "database/cross_entry.h"

namespace zelkova {

class CProfile;
struct Pedigree;

// A copy of `line` in which the byte at `column` becomes a blank, the bytes
// of `text` follow from column + 1 and the byte after them becomes a blank.
// The length never changes: whatever would fall beyond the end is dropped.
std::string OverlayText(const std::string& line, const std::string& text, int column);

// The file name of an output without append mode: "______0.TXT" with the
// first six bytes of the horse's name in place of the underscores and the
// generation digit in place of the '0'. A byte keeps its underscore when
// it is a blank, a dot, a path separator ("/" or "\"), a control byte or
// not valid Shift-JIS, and so does the lead byte of a double-byte
// character cut by the sixth byte: the name is always a plain, valid
// Shift-JIS file name inside the text directory.
std::string GenerationFileName(const std::string& horseName, int generations);

// Whether a file name from the settings (the append-mode FileName) names
// a file inside the text directory: not empty, no "/", "\" or "..", no
// control bytes.
bool IsPlainFileName(const std::string& fileName);

// The file name (Shift-JIS, without the directory) that WritePedigreeText
// writes for `pedigree`: GenerationFileName of the subject's name (a
// planned foal's stallion's) when not appending, the FileName setting of
// "Environ." read now when appending. False when the setting is refused.
bool PedigreeTextFileName(const Pedigree& pedigree, CProfile& profile, bool append,
                          std::string* fileName);

// The text output: writes the pedigree text file of `pedigree` and its
// crosses over all its generations into `txtDir`, under the name
// PedigreeTextFileName gives. 1 when the whole file was written and
// closed; 0 as for WritePedigreeTextFile, or when the name is refused.
int WritePedigreeText(const Pedigree& pedigree, CProfile& profile, const std::string& txtDir,
                      bool append);

// Writes the pedigree text file `fileName` of `pedigree` and `crosses` in
// the text directory `txtDir` (the command-line tool names its own file).
// 1 when the whole file was written and closed; 0 when the generation
// count is outside 3..7, the name is refused, the open fails or any write
// or the close fails. After a failed write the file is cut back to the
// length it had when opened (empty when not appending).
int WritePedigreeTextFile(const Pedigree& pedigree, const CrossList& crosses,
                          const std::string& txtDir, const std::string& fileName, bool append);

// The lines of the file that WritePedigreeTextFile writes, Shift-JIS
// without line breaks: the pedigree block (the heading rule first, then
// the tree in which each sire stands above and each dam below the horse
// whose parent it is), and the cross block (its three heading lines, then
// the lines of `crosses`). Empty when the generation count is outside
// 3..7.
std::vector<std::string> PedigreeTextLines(const Pedigree& pedigree);
std::vector<std::string> CrossTextLines(const Pedigree& pedigree, const CrossList& crosses);

}  // namespace zelkova
