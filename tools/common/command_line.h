// The command-line conventions of the tools, on CLI11: --help on standard
// output with exit status 0, --version with the project version, "--"
// ending the options, and every parse error on standard error as
// "PROGRAM: MESSAGE" with exit status 2.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace zelkova::tools {

inline constexpr int kExitUsage = 2;

// The project version from the build ("1.0.0").
const char* ProjectVersion();

// Sets up `app` for `program`: the --help and --version flags and a help
// text that lists positional arguments before options.
void SetUpProgram(CLI::App& app, const std::string& program);

// A positional CATEGORY argument (any word of ParseCategoryWord) stored as
// 0, 1 or 2 in *category. Required.
CLI::Option* AddCategoryArgument(CLI::App& app, int* category);

// `rule` for an option whose help text states the values it takes itself:
// --help (and so the manual page) shows the option's value name alone,
// without the rule's own wording ("INT in [2 - 7]"). A refused value is
// still reported in the rule's words.
inline CLI::Validator Stated(CLI::Validator rule) { return rule.description(""); }

// Parses argv into `app`. Returns -1 when the program is to go on, or the
// exit status to return at once: 0 after --help or --version (printed on
// standard output), kExitUsage after a parse error (printed on standard
// error with a pointer to --help).
int ParseCommandLine(CLI::App& app, int argc, char** argv);

}  // namespace zelkova::tools
