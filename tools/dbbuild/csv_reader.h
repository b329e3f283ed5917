// Comma-separated text as spreadsheets write it (RFC 4180): fields
// separated by commas, records by CR LF, LF or CR alone (as spreadsheets
// of old Macintosh systems write them), a field in double quotes
// may hold commas, line breaks and doubled quotes. The source files also
// allow blank lines and comment lines (a '#' first) between records. The
// bytes of the fields are kept as they stand; the separators are ASCII,
// which no trail byte of UTF-8 or Shift-JIS can be.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelkova::build {

struct CCsvRecord {
  int row = 0;                      // row as a spreadsheet counts it (from 1): a record,
                                    // a blank or a comment line is one row
  int line = 0;                     // line of the file the record starts on (from 1)
  std::vector<std::string> fields;  // quotes removed, doubled quotes single
  std::vector<int> fieldLines;      // line each field starts on
};

// Splits `text` into records. False with *row and *why set at the first
// fault (the row it is on): a quote inside an unquoted field, text after a
// closing quote, a quoted field still open at the end.
bool ParseCsv(std::string_view text, std::vector<CCsvRecord>* records, int* row,
              std::string* why);

// The encodings of a source file.
enum class SourceEncoding { kDetect, kUtf8, kCp932 };

// What a byte-order mark at the start of a file says.
enum class ByteOrderMark { kNone, kUtf8, kUtf16Le, kUtf16Be };
ByteOrderMark ByteOrderMarkOf(std::string_view bytes);

// UTF-16 text (without its mark) as UTF-8. False with *badUnit set to the
// index of the first 16-bit unit that is not part of a character (an odd
// last byte, a lone surrogate).
bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string* utf8, size_t* badUnit);

// True when `bytes` are well-formed UTF-8 (no overlong forms, surrogates
// or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// True when `bytes` are well-formed Shift-JIS (code page 932): single
// bytes, and lead bytes each followed by a trail byte 0x40-0x7E or 0x80-0xFC.
bool IsValidCp932(std::string_view bytes);

// The characters of a value that a message shows at most.
inline constexpr size_t kShownCharacters = 40;

// `bytes` with every byte that does not belong to a well-formed character
// of `encoding`, and every control character (a line break, a TAB, a NUL),
// written as \xNN and the rest in UTF-8, for messages: one line, and cut
// after kShownCharacters characters (an \xNN counts as one) with "…", so
// that a value of a megabyte never fills the screen.
std::string ShowBytes(std::string_view bytes, SourceEncoding encoding);

// ShowBytes in double quotes.
std::string QuoteBytes(std::string_view bytes, SourceEncoding encoding);

// "cannot create PATH: REASON" (or "cannot write"), the system's reason
// for errno `code`, in the language of the messages.
std::string FileError(bool create, const std::string& path, int code);

// The first character of UTF-8 text that Shift-JIS (cp932) cannot hold, as
// "U+XXXX (C)"; "" when there is none.
std::string FirstCharacterWithoutSjis(std::string_view utf8);

// The ASCII digits of text whose full-width digits (０-９) are taken as ASCII.
std::string AsciiDigits(std::string_view utf8);

}  // namespace zelkova::build
