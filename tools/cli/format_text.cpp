#include "format_text.h"

#include <cstdio>

#include "platform/codec.h"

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
    if (IsSjisLeadByte(b) && i + 1 < sjis.size()) {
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
    if (b < 0x20 || b == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      continue;
    }
    out += sjis[i];
  }
  return out;
}

}  // namespace zelkova::cli
