// Shift-JIS <-> QString at the edge between the core's byte strings and the
// widgets. Every window class converts through these two functions.
#pragma once

#include <QString>
#include <QStringDecoder>
#include <string>

// Shift-JIS (code page 932) bytes to text; invalid bytes become U+FFFD.
QString FromSjis(const std::string& sjis);

// Decodes many strings with one converter, each exactly as FromSjis does
// (for a long list of lines, where a converter per line would dominate).
class CSjisDecoder {
 public:
  CSjisDecoder();
  QString operator()(const std::string& sjis);

 private:
  QStringDecoder m_decoder;
};

// Text to Shift-JIS bytes; a character without a Shift-JIS form becomes '?'.
std::string ToSjis(const QString& text);
