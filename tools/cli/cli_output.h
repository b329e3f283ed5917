// The end of a printing command: the --format choice and the check that
// everything printed reached standard output.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "format_text.h"

namespace zelkova::cli {

// Adds --format text|csv|json to `command`, stored in *word; `columns`
// names the csv columns for the help.
void AddFormatOption(CLI::App& command, std::string* word, const std::string& columns);

// The value of --format (empty: text) checked against --sjis, which json
// refuses (json is UTF-8). False with the message printed.
bool ChooseOutputFormat(const std::string& word, bool sjis, OutputFormat* format);

// Writes a json object (UTF-8 whatever the locale) to standard output.
void PrintJson(const std::string& utf8);

// Writes out standard output: kExitOk, or kExitFailed with the message
// "cannot write the output: REASON" when anything written to it was lost
// (a full disk; a closed pipe ends the program by SIGPIPE instead).
int FinishOutput();

}  // namespace zelkova::cli
