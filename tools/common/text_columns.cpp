#include "common/text_columns.h"

#include <algorithm>

#include "platform/utf8.h"

namespace zelkova::tools {
namespace {

struct CChar {
  size_t at = 0;      // byte offset in the text
  size_t bytes = 1;
  char32_t code = 0;  // the code point, or the byte of a malformed one
};

// The characters of UTF-8 text; a byte that starts no well-formed
// character is a character of its own.
std::vector<CChar> Characters(std::string_view s) {
  std::vector<CChar> out;
  for (size_t i = 0; i < s.size();) {
    const Utf8Char c = DecodeUtf8(s.substr(i));
    const size_t n = c.valid ? c.bytes : 1;
    out.push_back({i, n, c.code});
    i += n;
  }
  return out;
}

bool IsWide(char32_t c) { return CodePointColumns(c) == 2; }

// Japanese line-breaking rules: what may not begin a line, what may not end one.
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kNoStart =
      U"、。，．）」』】〕〉》・ー：；！？…ぁぃぅぇぉっゃゅょァィゥェォッャュョ々"
      U"ｰﾞﾟ｡､｣･),.:;!?";
  return kNoStart.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
  static constexpr std::u32string_view kNoEnd = U"（「『【〔〈《｢(";
  return kNoEnd.find(c) != std::u32string_view::npos;
}

// Whether a line may break between characters a and b (the blank case
// is handled by the caller).
bool MayBreakBetween(char32_t a, char32_t b) {
  if (NoLineStart(b) || NoLineEnd(a)) return false;
  if (IsWide(a) || IsWide(b)) return true;
  return (a == ',' || a == '>') && b != ' ';
}

}  // namespace

std::string AsciiLowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

int CodePointColumns(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0;
  const struct {
    char32_t first, last;
  } kWide[] = {
      {0x00D7, 0x00D7}, {0x2010, 0x2027}, {0x2160, 0x217F}, {0x2190, 0x21FF},
      {0x2460, 0x24FF}, {0x25A0, 0x25FF}, {0x1100, 0x115F}, {0x2E80, 0x303E},
      {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
      {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
      {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
  };
  for (const auto& range : kWide)
    if (c >= range.first && c <= range.last) return 2;
  return 1;
}

size_t TextColumns(std::string_view utf8) {
  size_t columns = 0;
  for (const CChar& ch : Characters(utf8)) columns += CodePointColumns(ch.code);
  return columns;
}

std::vector<std::string> WrapLine(std::string_view utf8, size_t width) {
  const std::vector<CChar> chars = Characters(utf8);
  std::vector<std::string> lines;
  size_t start = 0;  // first character of the current line
  while (start < chars.size()) {
    size_t columns = 0, end = start, lastBreak = start;
    bool breakAtBlank = false;
    for (; end < chars.size(); ++end) {
      const int w = CodePointColumns(chars[end].code);
      if (columns + w > width && end > start) break;
      columns += w;
      if (end + 1 < chars.size()) {
        if (chars[end + 1].code == ' ' && chars[end].code != ' ') {
          lastBreak = end + 1, breakAtBlank = true;
        } else if (chars[end].code != ' ' &&
                   MayBreakBetween(chars[end].code, chars[end + 1].code)) {
          lastBreak = end + 1, breakAtBlank = false;
        }
      }
    }
    if (end >= chars.size()) {
      lines.emplace_back(utf8.substr(chars[start].at));
      break;
    }
    // Cut inside a word only when nothing else is left.
    const size_t cut = lastBreak > start ? lastBreak : end;
    if (lastBreak <= start) breakAtBlank = false;
    size_t last = cut;
    while (breakAtBlank && last > start && chars[last - 1].code == ' ') --last;
    lines.emplace_back(utf8.substr(chars[start].at, chars[last - 1].at + chars[last - 1].bytes -
                                                        chars[start].at));
    start = cut;
    while (start < chars.size() && chars[start].code == ' ') ++start;
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::string WrapText(std::string_view text, size_t width, size_t indent) {
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t nl = std::min(text.find('\n', from), text.size());
    const std::string_view line = text.substr(from, nl - from);
    const std::string first = WrapLine(line, width).front();
    out += first;
    // The rest of a long line, on lines narrower by the indent.
    std::string_view rest = line.substr(first.size());
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    if (!rest.empty())
      for (const std::string& more : WrapLine(rest, width > indent ? width - indent : 1))
        out += "\n" + std::string(indent, ' ') + more;
    if (nl >= text.size()) break;
    out += '\n';
    from = nl + 1;
  }
  return out;
}

}  // namespace zelkova::tools
