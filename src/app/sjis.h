// Shift-JIS <-> QString at the edge between the core's byte strings and the
// widgets. Every window class converts through these two functions.
#pragma once

#include <QString>
#include <string>

// Shift-JIS (code page 932) bytes to text; invalid bytes become U+FFFD.
QString FromSjis(const std::string& sjis);

// Text to Shift-JIS bytes; a character without a Shift-JIS form becomes '?'.
std::string ToSjis(const QString& text);
