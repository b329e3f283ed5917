/*
 * Turns the bytes of comma-separated source text into records, and supplies the checks,
 * conversions and message texts for such bytes. ParseCsv walks the text once with a single index
 * and looks only at ASCII separators, so the encoding has to be settled apart from it. The
 * validity checks and ShowBytes step through text by character lengths, where 0 marks a byte that
 * fits no character. ByteOrderMarkOf only recognises a mark; the caller removes it before
 * Utf16ToUtf8. Nothing is kept between calls.
 */
#include "dbbuild/csv_reader.h"

#include <iconv.h>

#include <algorithm>
#include <cstdio>

#include "common/locale_text.h"
#include "platform/codec.h"
#include "platform/sjis_chars.h"
#include "platform/utf8.h"

namespace zelkova::build {

namespace {

// The length of the well-formed UTF-8 character at the start of `s`, 0
// when there is none.
size_t Utf8CharLength(std::string_view s) {
  const Utf8Char c = DecodeUtf8(s);
  return c.valid ? c.bytes : 0;
}

// The length of the well-formed Shift-JIS character at the start of `s`,
// 0 when there is none.
size_t Cp932CharLength(std::string_view s) {
  // `s` must not be empty, since its first byte is read at once; the callers' loop conditions see
  // to that. A lead byte with nothing after it gives 0.
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (!IsSjisLeadByte(b0)) return IsSjisStrayByte(b0) ? 0 : 1;
  if (s.size() < 2) return 0;
  return IsSjisTrailByte(static_cast<unsigned char>(s[1])) ? 2 : 0;
}

size_t CharLength(std::string_view s, SourceEncoding encoding) {
  // kDetect is treated as UTF-8 here.
  return encoding == SourceEncoding::kCp932 ? Cp932CharLength(s) : Utf8CharLength(s);
}

}  // namespace

// On a fault the records completed before it stay in `records`; the one being read is dropped.
bool ParseCsv(std::string_view text, std::vector<CCsvRecord>* records, int* row,
              std::string* why) {
  records->clear();
  int current = 1;  // the line
  int rows = 0;     // the rows begun so far
  size_t i = 0;
  const size_t n = text.size();
  // A line ends in LF, CR LF or a CR alone.
  auto atLineEnd = [&](size_t k) { return k < n && (text[k] == '\n' || text[k] == '\r'); };
  // Call only with `i` at a line end. CR LF is taken as one end, so `current` grows by one, not
  // two.
  auto skipLineEnd = [&]() {
    i += text[i] == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
    ++current;
  };
  while (i < n) {
    // Blank lines and comment lines between records, each a row of its own.
    ++rows;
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
    record.row = rows;
    record.line = current;
    // One turn per field. A comma always starts another turn, even at the end of the text, so "a,"
    // gives two fields, the second empty.
    for (;;) {
      std::string field;
      // Taken before the field is read, because line breaks inside quotes move `current` on.
      record.fieldLines.push_back(current);
      if (i < n && text[i] == '"') {
        ++i;
        for (;;) {
          if (i >= n) {
            *row = rows;
            *why = _("a quoted field is not closed before the end of the file");
            return false;
          }
          // Two quotes together stand for one and the field goes on; a single one closes it. So
          // "a""b" is read as a"b.
          if (text[i] == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // Inside quotes a CR LF is counted at its LF, and a CR counts only when no LF follows.
          // Both bytes are still kept in the field.
          if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == n || text[i + 1] != '\n'))) ++current;
          field += text[i++];
        }
        if (i < n && text[i] != ',' && !atLineEnd(i)) {
          *row = rows;
          *why = tools::Subst(_("text after the closing quote of field %1"),
                              {std::to_string(record.fields.size() + 1)});
          return false;
        }
      } else {
        while (i < n && text[i] != ',' && !atLineEnd(i)) {
          // Blanks are not trimmed, so a blank before an opening quote makes the field unquoted
          // and its quote a fault.
          if (text[i] == '"') {
            *row = rows;
            *why = tools::Subst(_("a quote inside field %1, which does not begin with one"),
                                {std::to_string(record.fields.size() + 1)});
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
    // The last record may end without a line end.
    if (i < n) skipLineEnd();
  }
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    // A length of 0 has to end the loop, as `i` would never move on. Empty input passes.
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
  size_t shown = 0;
  for (size_t i = 0; i < bytes.size(); ++shown) {
    // Tested only while bytes remain, so a value of exactly 40 characters gets no "…".
    if (shown == kShownCharacters) return out + "\xE2\x80\xA6";  // …
    const size_t len = CharLength(bytes.substr(i), encoding);
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (len == 0 || b < 0x20 || b == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      // Only one byte is passed over, so reading resumes at the very next byte, which may begin a
      // good character.
      ++i;
      continue;
    }
    const std::string_view ch = bytes.substr(i, len);
    out += encoding == SourceEncoding::kCp932 ? SjisToUtf8(ch) : std::string(ch);
    i += len;
  }
  return out;
}

std::string QuoteBytes(std::string_view bytes, SourceEncoding encoding) {
  return "\"" + ShowBytes(bytes, encoding) + "\"";
}

std::string FileError(bool create, const std::string& path, int code) {
  const std::string reason = tools::ErrorText(code);
  return tools::Subst(create ? _("cannot create %1: %2") : _("cannot write %1: %2"), {path, reason});
}

ByteOrderMark ByteOrderMarkOf(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return ByteOrderMark::kUtf8;
  if (bytes.starts_with("\xFF\xFE")) return ByteOrderMark::kUtf16Le;
  if (bytes.starts_with("\xFE\xFF")) return ByteOrderMark::kUtf16Be;
  return ByteOrderMark::kNone;
}

bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string* utf8, size_t* badUnit) {
  utf8->clear();
  const iconv_t cd = ::iconv_open("UTF-8", bigEndian ? "UTF-16BE" : "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return *badUnit = 0, false;
  // iconv takes a non-const pointer but does not write to the input.
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  // Each unit becomes at most three bytes (a pair of units four).
  utf8->resize(bytes.size() / 2 * 3 + 4);
  char* out = utf8->data();
  size_t outLeft = utf8->size();
  // EILSEQ at a unit that is no character (a lone surrogate), EINVAL at one
  // cut short at the end (an odd last byte, a high surrogate last): either
  // way the input stops where the fault begins.
  const bool good = ::iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
  ::iconv_close(cd);
  // Cuts off the unused room. After a fault the text converted before it remains.
  utf8->resize(utf8->size() - outLeft);
  // `in` has stopped at the faulty unit: 6 bytes in, it is unit 3.
  if (!good) *badUnit = size_t(in - bytes.data()) / 2;
  return good;
}

std::string FirstCharacterWithoutSjis(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    // At least 1, so that a malformed byte cannot stall the loop.
    const size_t len = std::max<size_t>(Utf8CharLength(utf8.substr(i)), 1);
    const std::string_view ch = utf8.substr(i, len);
    std::string sjis;
    if (!Utf8ToSjis(ch, &sjis)) {
      char text[16];
      std::snprintf(text, sizeof text, "U+%04X", unsigned(DecodeUtf8(ch).code));
      return std::string(text) + " (" + ShowBytes(ch, SourceEncoding::kUtf8) + ")";
    }
    i += len;
  }
  return {};
}

std::string AsciiDigits(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // ０ to ９: EF BC 90 to EF BC 99.
    if (utf8.substr(i, 2) == "\xEF\xBC" && i + 2 < utf8.size() &&
        static_cast<unsigned char>(utf8[i + 2]) >= 0x90 &&
        static_cast<unsigned char>(utf8[i + 2]) <= 0x99) {
      out += char('0' + (static_cast<unsigned char>(utf8[i + 2]) - 0x90));
      // With the loop's own step this passes all three bytes. For EF BC 95 the digit is 0x95 -
      // 0x90 = 5.
      i += 2;
      continue;
    }
    out += utf8[i];
  }
  return out;
}

}  // namespace zelkova::build
