#include "settings/ini_text.h"

#include <cstddef>
#include <utility>

namespace zelkova::ini {
namespace {

constexpr size_t kNone = std::string::npos;
constexpr char kNewLineEnd[] = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// A section header "[name]" gives true and the trimmed name.
bool ParseSection(std::string_view text, std::string_view* name) {
  std::string_view t = Trim(text);
  if (t.empty() || t.front() != '[') return false;
  size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  *name = Trim(t.substr(1, close - 1));
  return true;
}

// A key line "key=value" gives true, the trimmed key and the trimmed value.
// Comment lines (";") and lines without "=" are not keys.
bool ParseKey(std::string_view text, std::string_view* key, std::string_view* value) {
  std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';') return false;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return true;
}

// Where a key stands: the line of the key (or kNone), the header line of the
// first section of that name (or kNone), and the last line of that section
// that holds a key or its header, after which a new key goes.
struct KeyPlace {
  size_t keyLine = kNone;
  size_t sectionLine = kNone;
  size_t insertAfter = kNone;
};

KeyPlace FindKey(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  KeyPlace place;
  bool inSection = false;
  bool inFirst = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view name;
    if (ParseSection(lines[i].text, &name)) {
      inSection = EqualNoCase(name, section);
      inFirst = inSection && place.sectionLine == kNone;
      if (inFirst) place.sectionLine = place.insertAfter = i;
      continue;
    }
    if (!inSection) continue;
    std::string_view k, v;
    if (!ParseKey(lines[i].text, &k, &v)) continue;
    if (inFirst) place.insertAfter = i;
    if (EqualNoCase(k, key)) {
      place.keyLine = i;
      return place;
    }
  }
  return place;
}

bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The line before a new one must end.
void Terminate(Line* line) {
  if (line->end.empty()) line->end = kNewLineEnd;
}

}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    if (nl == std::string_view::npos) {
      lines.push_back({std::string(bytes.substr(pos)), ""});
      break;
    }
    size_t textEnd = (nl > pos && bytes[nl - 1] == '\r') ? nl - 1 : nl;
    lines.push_back({std::string(bytes.substr(pos, textEnd - pos)),
                     std::string(bytes.substr(textEnd, nl + 1 - textEnd))});
    pos = nl + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& line : lines) out += line.text + line.end;
  return out;
}

std::optional<std::string> FindValue(const std::vector<Line>& lines, std::string_view section,
                                     std::string_view key) {
  KeyPlace place = FindKey(lines, Trim(section), Trim(key));
  if (place.keyLine == kNone) return std::nullopt;
  std::string_view k, v;
  ParseKey(lines[place.keyLine].text, &k, &v);
  return std::string(v);
}

bool StorableNames(std::string_view section, std::string_view key) {
  std::string_view sec = Trim(section);
  std::string_view k = Trim(key);
  if (sec.empty() || k.empty() || HasLineBreakOrNul(section) || HasLineBreakOrNul(key))
    return false;
  // "]" ends a section name and "=" ends a key: such names could not be read back.
  return sec.find(']') == std::string_view::npos && k.find('=') == std::string_view::npos &&
         k.front() != ';' && k.front() != '[';
}

bool StorableValue(std::string_view value) { return !HasLineBreakOrNul(value); }

void SetValue(std::vector<Line>* lines, std::string_view section, std::string_view key,
              std::string_view value) {
  std::string_view sec = Trim(section);
  std::string_view k = Trim(key);
  KeyPlace place = FindKey(*lines, sec, k);
  if (place.keyLine != kNone) {
    std::string_view oldKey, oldValue;
    ParseKey((*lines)[place.keyLine].text, &oldKey, &oldValue);
    (*lines)[place.keyLine].text = std::string(oldKey) + "=" + std::string(value);
    return;
  }
  Line entry{std::string(k) + "=" + std::string(value), kNewLineEnd};
  if (place.sectionLine != kNone) {
    Terminate(&(*lines)[place.insertAfter]);
    lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(place.insertAfter) + 1, entry);
    return;
  }
  if (!lines->empty()) Terminate(&lines->back());
  std::string header(1, '[');
  header += sec;
  header += ']';
  lines->push_back(Line{std::move(header), kNewLineEnd});
  lines->push_back(entry);
}

}  // namespace zelkova::ini
