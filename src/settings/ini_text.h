// The text of a settings file as lines, sections and keys, without any file.
//
// - Section and key names compare case-insensitively (ASCII) and are
//   trimmed of blanks and tabs, as their values are.
// - The first matching key wins, searched through every section of that
//   name in file order.
// - Setting a key changes only its line, or adds one line after the last key
//   of the first section of that name (or a new section at the end); every
//   other line (comments, unknown keys, blank lines) and every line end
//   ("\r\n", "\n" or none on a last line) stays as it was.
// Texts are byte strings (Shift-JIS in practice).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkova::ini {

// One line: its text and its line end, kept apart so that a rewrite keeps both.
struct Line {
  std::string text;
  std::string end;
};

// `s` without the blanks and tabs at either end.
std::string_view Trim(std::string_view s);

std::vector<Line> SplitLines(std::string_view bytes);
std::string JoinLines(const std::vector<Line>& lines);

// The value of the key (trimmed), or nothing when the section or key is missing.
std::optional<std::string> FindValue(const std::vector<Line>& lines, std::string_view section,
                                     std::string_view key);

// True when a section and key of these names could be written and read back
// as the same names: not blank, no line end or NUL, no "]" in the section,
// no "=" in the key, and a key that does not begin like a comment or section.
bool StorableNames(std::string_view section, std::string_view key);
// True when a value could be written and read back: no line end or NUL.
bool StorableValue(std::string_view value);

// Sets the key to `value` (names as StorableNames accepts, value as
// StorableValue accepts). A key already present keeps its spelling.
void SetValue(std::vector<Line>* lines, std::string_view section, std::string_view key,
              std::string_view value);

}  // namespace zelkova::ini
