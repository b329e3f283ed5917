#include "cli_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli_common.h"
#include "common/command_line.h"

namespace zelkova::cli {

void AddFormatOption(CLI::App& command, std::string* word, const std::string& columns) {
  command
      .add_option("--format", *word,
                  "text (default), csv (" + columns +
                      ") or json (one object, docs/export-formats.md)")
      ->type_name("F")
      ->check(tools::Stated(CLI::IsMember({"text", "csv", "json"})));
}

bool ChooseOutputFormat(const std::string& word, bool sjis, OutputFormat* format) {
  *format = OutputFormat::kText;
  if (!word.empty() && !ParseOutputFormat(word, format)) {
    Fail("--format: '" + word + "' is not one of text, csv, json", kExitUsage);
    return false;
  }
  if (sjis && *format == OutputFormat::kJson) {
    Fail("--sjis: json is always UTF-8 (use --format csv --sjis for Shift-JIS)", kExitUsage);
    return false;
  }
  return true;
}

int FinishOutput() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitOk;
  const int code = errno;
  return Fail(std::string("cannot write the output: ") +
                  (code ? std::strerror(code) : "write error"),
              kExitFailed);
}

}  // namespace zelkova::cli
