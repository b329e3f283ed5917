// The width of UTF-8 text on a terminal and the wrapping of help texts to
// a number of columns: a Japanese character takes two columns, and a line
// may break at a blank, after a comma or '>' inside a long word, and
// between two Japanese characters (never before 、。） and the like, nor
// after （「).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelkova::tools {

// `text` with the ASCII capitals in lower case (for words taken in any case).
std::string AsciiLowerCase(std::string_view text);

// The help texts' right margin.
inline constexpr size_t kHelpColumns = 80;

// Columns of one code point: 2 for the wide and full-width forms of East
// Asian text (and the signs of ambiguous width Japanese fonts draw wide,
// such as Ⅰ × …), 1 otherwise; 0 for a control character.
int CodePointColumns(char32_t c);

// Columns of UTF-8 text (a byte that is no well-formed character counts one).
size_t TextColumns(std::string_view utf8);

// Breaks one line of text into lines of at most `width` columns, at the
// places named above; a word that still does not fit is cut. Leading
// blanks stay on the first line only.
std::vector<std::string> WrapLine(std::string_view utf8, size_t width);

// Each line of `text` (lines end at '\n') wrapped to `width` columns, the
// lines after the first of each wrapped line indented by `indent` blanks;
// lines that fit stay as they are.
std::string WrapText(std::string_view text, size_t width, size_t indent = 0);

}  // namespace zelkova::tools
