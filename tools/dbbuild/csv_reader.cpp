#include "dbbuild/csv_reader.h"

#include <cstdio>

#include "platform/codec.h"

namespace zelkova::build {

namespace {

// The length of the well-formed UTF-8 character at the start of `s`, 0
// when there is none.
size_t Utf8CharLength(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return 1;
  size_t n = 0;
  unsigned min = 0, cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) n = 2, min = 0x80, cp = b0 & 0x1F;
  else if (b0 >= 0xE0 && b0 <= 0xEF) n = 3, min = 0x800, cp = b0 & 0x0F;
  else if (b0 >= 0xF0 && b0 <= 0xF4) n = 4, min = 0x10000, cp = b0 & 0x07;
  else return 0;
  if (s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// The length of the well-formed Shift-JIS character at the start of `s`,
// 0 when there is none.
size_t Cp932CharLength(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (!IsSjisLeadByte(b0)) return (b0 == 0x80 || b0 == 0xA0 || b0 >= 0xFD) ? 0 : 1;
  if (s.size() < 2) return 0;
  const auto b1 = static_cast<unsigned char>(s[1]);
  return ((b1 >= 0x40 && b1 <= 0x7E) || (b1 >= 0x80 && b1 <= 0xFC)) ? 2 : 0;
}

size_t CharLength(std::string_view s, SourceEncoding encoding) {
  return encoding == SourceEncoding::kCp932 ? Cp932CharLength(s) : Utf8CharLength(s);
}

}  // namespace

bool ParseCsv(std::string_view text, std::vector<CCsvRecord>* records, int* line,
              std::string* why) {
  records->clear();
  int current = 1;
  size_t i = 0;
  const size_t n = text.size();
  auto atLineEnd = [&](size_t k) {
    return k < n && (text[k] == '\n' || (text[k] == '\r' && k + 1 < n && text[k + 1] == '\n'));
  };
  auto skipLineEnd = [&]() {
    i += text[i] == '\r' ? 2 : 1;
    ++current;
  };
  while (i < n) {
    // Blank lines and comment lines between records.
    if (atLineEnd(i)) {
      skipLineEnd();
      continue;
    }
    if (text[i] == '#') {
      while (i < n && !atLineEnd(i)) ++i;
      if (i < n) skipLineEnd();
      continue;
    }
    CCsvRecord record;
    record.line = current;
    for (;;) {
      std::string field;
      record.fieldLines.push_back(current);
      if (i < n && text[i] == '"') {
        const int opened = current;
        ++i;
        for (;;) {
          if (i >= n) {
            *line = opened;
            *why = "a quoted field is not closed before the end of the file";
            return false;
          }
          if (text[i] == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n') ++current;
          field += text[i++];
        }
        if (i < n && text[i] != ',' && !atLineEnd(i)) {
          *line = current;
          *why = "text after the closing quote of field " +
                 std::to_string(record.fields.size() + 1);
          return false;
        }
      } else {
        while (i < n && text[i] != ',' && !atLineEnd(i)) {
          if (text[i] == '"') {
            *line = current;
            *why = "a quote inside field " + std::to_string(record.fields.size() + 1) +
                   ", which does not begin with one";
            return false;
          }
          field += text[i++];
        }
      }
      record.fields.push_back(std::move(field));
      if (i < n && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    records->push_back(std::move(record));
    if (i < n) skipLineEnd();
  }
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t len = Utf8CharLength(bytes.substr(i));
    if (len == 0) return false;
    i += len;
  }
  return true;
}

bool IsValidCp932(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t len = Cp932CharLength(bytes.substr(i));
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string ShowBytes(std::string_view bytes, SourceEncoding encoding) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const size_t len = CharLength(bytes.substr(i), encoding);
    if (len == 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(bytes[i]));
      out += hex;
      ++i;
      continue;
    }
    const std::string_view ch = bytes.substr(i, len);
    out += encoding == SourceEncoding::kCp932 ? SjisToUtf8(ch) : std::string(ch);
    i += len;
  }
  return out;
}

}  // namespace zelkova::build
