// The command-line conventions of the tools, on CLI11, in the program's
// own words (its message catalogue): --help on standard output with exit
// status 0, --version with the project version, "--" ending the options,
// and every parse error on standard error as "PROGRAM: MESSAGE" with a
// pointer to the help of the command it concerns and exit status 2.
//
// CLI11 parses; the tools' own checks name what is wrong: an unknown
// option or argument (with the nearest command or option), a value
// missing or given to a flag, an option given twice, a required argument
// missing, a value refused by the validators below. The help text is laid
// out here too, wrapped at 80 columns: "  NAME  TEXT" entries (text lines
// after the first indented), under the headings "Positionals:",
// "Options:" and "Subcommands:" (their translations in a Japanese locale).
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace zelkova::tools {

inline constexpr int kExitUsage = 2;

// The project version from the build ("1.0.0").
const char* ProjectVersion();

// Sets up `app` for `program` before its options and commands are added:
// the --help and --version flags, the help layout, and the parse rules
// above (which the commands added later inherit).
void SetUpProgram(CLI::App& app, const std::string& program);

// Marks an argument or option that must be given; a missing one is named
// after the parse.
CLI::Option* Required(CLI::Option* option);
// Marks an option that may be given more than once, every value kept in
// order (every other option given twice is refused).
CLI::Option* Repeatable(CLI::Option* option);

// A value that is one of `words` in any letter case, or one of the
// aliases given after "=" ("cp932=sjis=shift_jis"); the value becomes the
// word (the first name) as listed.
CLI::Validator OneOf(const std::vector<std::string>& words);

// A whole decimal number from lo to hi.
CLI::Validator NumberIn(unsigned long long lo, unsigned long long hi);

// A positional CATEGORY argument (any word of ParseCategoryWord) stored as
// 0, 1 or 2 in *category. Required.
CLI::Option* AddCategoryArgument(CLI::App& app, int* category);

// The command given on the command line ("" for none).
std::string CommandOf(const CLI::App& app, const std::vector<std::string>& args);

// Prints "Run 'PROGRAM [COMMAND] --help' for the usage." to standard error.
void PointToHelp(const std::string& command);

// Parses `args` (argv in UTF-8, the program's name first) into `app`.
// Returns -1 when the program is to go on, or the exit status to return at
// once: 0 after --help or --version (printed on standard output, 1 when
// that failed), kExitUsage after a parse error (printed on standard error
// with a pointer to the help).
int ParseCommandLine(CLI::App& app, const std::vector<std::string>& args);

}  // namespace zelkova::tools
