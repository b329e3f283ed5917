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

// Flushes standard output: kExitOk, or kExitFailed with a message when
// anything written to it was lost (a full disk, a closed pipe).
int FinishOutput();

}  // namespace zelkova::cli
