#include "format_text.h"

#include <cstdio>

#include "platform/codec.h"
#include "platform/sjis_chars.h"

namespace zelkova::cli {

bool ParseOutputFormat(const std::string& word, OutputFormat* format) {
  if (word == "text") *format = OutputFormat::kText;
  else if (word == "csv") *format = OutputFormat::kCsv;
  else if (word == "json") *format = OutputFormat::kJson;
  else return false;
  return true;
}

std::string EscapeText(const std::string& sjis) {
  std::string out;
  out.reserve(sjis.size());
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    const auto next = static_cast<unsigned char>(i + 1 < sjis.size() ? sjis[i + 1] : 0);
    // A double-byte character only when its second byte is a trail byte: a
    // lead byte before a control byte (or alone) is a byte of its own.
    if (IsSjisPair(b, next)) {
      out += sjis[i];
      out += sjis[++i];
      continue;
    }
    switch (b) {
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      case '\\': out += "\\\\"; continue;
      default: break;
    }
    // Control bytes, and the bytes that are no character of their own (a
    // lead byte without its trail, 0x80, 0xA0, 0xFD-0xFF), which a reader
    // could otherwise join with the escape that follows.
    if (b < 0x20 || b == 0x7F || IsSjisLeadByte(b) || IsSjisStrayByte(b)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      continue;
    }
    out += sjis[i];
  }
  return out;
}

std::string ShownText(const std::string& sjis) { return SjisToEscapedUtf8(EscapeText(sjis)); }

std::string EscapeLines(const std::string& sjis) {
  std::string out;
  size_t from = 0;
  while (from < sjis.size()) {
    size_t end = sjis.find('\n', from);
    if (end == std::string::npos) end = sjis.size();
    const size_t text = end > from && sjis[end - 1] == '\r' ? end - 1 : end;
    out += EscapeText(sjis.substr(from, text - from)) + sjis.substr(text, end + 1 - text);
    from = end + 1;
  }
  return out;
}

}  // namespace zelkova::cli
