// Race-record files: one file per initial character of a horse's shown
// name, "<c>.DAS" in the race-record directory, made of 128-byte records
// (layout in race_block.h). FindRaceRecord finds the record of a shown
// horse and copies out its results block; the other helpers
// here are the pieces it is made of, kept free so they can be tested and
// fuzzed without a document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "records/race_block.h"

namespace zelkova {

class CPedigreeDoc;
class INotifier;

// A copy of `name` in which each half-width small kana ｧ ｨ ｩ ｪ ｫ ｬ ｭ ｮ ｯ
// (0xA7-0xAF) is replaced by its full-size form ｱ ｲ ｳ ｴ ｵ ﾔ ﾕ ﾖ ﾂ, byte by
// byte; the length never changes.
std::string NormalizeSmallKana(std::string name);
// The byte NormalizeSmallKana puts in place of the byte `b`.
uint8_t FullSizeKana(uint8_t b);

// The race-record file name (Shift-JIS) for a horse whose shown name is
// `name`: its first byte itself when that is a half-width katakana byte
// (0xA1-0xDF) or a byte 0x41-0x7E, otherwise "漢"; then ".DAS". An empty
// name gives "漢.DAS".
std::string RaceRecordFileName(const std::string& name);

// Longest stored name that is compared: the name field ends where the
// results block begins.
inline constexpr uint32_t kRaceMaxNameLength = kRaceOffBlock - kRaceOffName;

// The stored name of the race record whose first `held` bytes (1 to 128)
// are at `record`, in the form a shown name is compared with:
// NormalizeSmallKana, then FormatHorseName. False when those bytes do not
// hold the whole name (a record cut short by the end of the file).
bool ComparedRaceName(const uint8_t* record, size_t held, std::string* name);

// The results block of the race record whose first `held` bytes are at
// `record`; the bytes the file does not hold are zero.
RaceResultBlock RaceBlockOf(const uint8_t* record, size_t held);

enum class RaceRecordResult {
  kFound,       // the block was filled
  kNotFound,    // the file was read; no record of that name
  kOpenFailed,  // no candidate path could be opened as a file
};

// Scans the race-record file for `name` in the Shift-JIS directory `dir`
// (the UTF-8 form of the path first, then the raw Shift-JIS bytes). Only
// records whose length byte equals the byte length of `name` are read
// further; their stored name is normalised and formatted for display and
// compared with the normalised `name`. The first match in file order wins:
// its 76-byte block is copied into `block`, bytes beyond the end of the
// file zero. On any other result `block` is untouched. Stored names longer
// than kRaceMaxNameLength never match.
RaceRecordResult ScanRaceRecordFile(const std::string& dir, const std::string& name,
                                    RaceResultBlock& block);

// The results block of the horse shown as `shownName` (its display name)
// from the document's race-record directory: true when found. A file that
// cannot be opened shows the wrong-directory message; a horse without a
// record shows nothing. `block` is untouched unless found.
bool FindRaceRecord(CPedigreeDoc& doc, const std::string& shownName, RaceResultBlock& block);
// The same for the horse the document shows.
bool FindRaceRecord(CPedigreeDoc& doc, RaceResultBlock& block);

}  // namespace zelkova
