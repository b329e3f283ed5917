// Output formats of the zelkova-cli commands that print a horse: the
// tab-separated text (the default), RFC 4180 csv and json, and the escaping
// that keeps one record on one line of text and loses no byte, the same in
// the three formats.
#pragma once

#include <string>

namespace zelkova::cli {

enum class OutputFormat { kText, kCsv, kJson };

// "text", "csv" or "json"; false for any other word.
bool ParseOutputFormat(const std::string& word, OutputFormat* format);

// A Shift-JIS name made safe for one field of the text output: a TAB
// becomes "\t", CR "\r", LF "\n", any other control byte (0x00-0x1F, 0x7F)
// "\xNN" and a single-byte "\" "\\". The second byte of a double-byte
// character is never touched (it may be 0x5C); a lead byte not followed
// by a trail byte (0x40-0x7E, 0x80-0xFC) is no character and becomes
// "\xNN" like the other such bytes (0x80, 0xA0, 0xFD-0xFF), so that a
// damaged name never splits its line and no escape joins the byte before.
std::string EscapeText(const std::string& sjis);

// A Shift-JIS text of the database as every format (text, csv, json) shows
// it once it is UTF-8: EscapeText's escapes, and both bytes of a pair
// that code page 932 leaves unassigned as "\xNN" too, so that no byte is
// lost and reading the escapes back gives the stored bytes.
std::string ShownText(const std::string& sjis);

// Text of several lines (each ended by LF or CR LF) with each line
// escaped as EscapeText does and the line ends kept.
std::string EscapeLines(const std::string& sjis);

}  // namespace zelkova::cli
