// Shift-JIS <-> QString at the edge between the core's byte strings and the
// widgets. Every window class converts through these two functions.
#pragma once

#include <QString>
#include <QStringDecoder>
#include <string>

// Where a text to be shown comes from.
enum class SjisText {
  kProgram,    // the program's own texts: shown as they are
  kFromFiles,  // holds bytes read from files (names, race names)
};

// Shift-JIS (code page 932) bytes to text; invalid bytes become U+FFFD.
// Every caller says where the text comes from. A text that holds bytes
// from files (a horse's name, a race's name) is shown so that damage in
// them can neither break a line nor move a column: each control byte
// (below 0x20, and 0x7F; a tab too) shows as a blank, except the CR LF line
// end that the program ends its lines with, and each invalid byte shows as
// one U+FFFD. The bytes themselves are not changed.
QString FromSjis(const std::string& sjis, SjisText source);

// Decodes many strings with one converter, each exactly as FromSjis does
// (for a long list of lines, where a converter per line would dominate).
class CSjisDecoder {
 public:
  explicit CSjisDecoder(SjisText source);
  QString operator()(const std::string& sjis);

 private:
  SjisText m_source;
  QStringDecoder m_decoder;
};

// Text to Shift-JIS bytes; a character without a Shift-JIS form becomes '?'.
std::string ToSjis(const QString& text);
