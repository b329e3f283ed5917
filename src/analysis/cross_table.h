// The lines of the cross table as the dialog and the command-line tool
// show them: the male crosses, then a 36-dash line and the female crosses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/cross_entry.h"

namespace zelkova {

// The bytes of the name column of a cross line: the name and its blanks
// (24, or "(f)" and 21), cut to this width.
inline constexpr size_t kCrossNameWidth = 25;

// One line per cross, in list order with the male entries first:
// the name cut to 25 bytes (a female's name with "(f)"), a TAB, the year
// as "%4d" or 5 blanks, ":", the percentage, "%:", the pattern. Before the
// first female entry comes a line of 36 "-". Shift-JIS, no line breaks.
std::vector<std::string> CrossTableLines(
    const std::vector<std::unique_ptr<CCrossEntry>>& crosses);

// The order both cross listings share: the line `lineOf` makes of each
// male entry (Male 1) in list order, then `rule` before the first female
// entry (Male 0) and the lines of the female entries in list order.
std::vector<std::string> MalesRuleFemales(
    const std::vector<std::unique_ptr<CCrossEntry>>& crosses, const std::string& rule,
    std::string (*lineOf)(const CCrossEntry&));

}  // namespace zelkova
