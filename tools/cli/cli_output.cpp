/*
 * Joins the printing commands to the shared command-line and output helpers: a command adds
 * --format while its options are set up, settles the format before it opens a session, and returns
 * FinishOutput's result as its exit status.
 */
#include "cli_output.h"

#include "cli_common.h"
#include "common/checked_output.h"
#include "common/command_line.h"
#include "common/locale_text.h"

namespace zelkova::cli {

void AddFormatOption(CLI::App& command, std::string* word, const std::string& columns) {
  command
      .add_option("--format", *word,
                  Subst(_("text (default), csv (%1) or json (one object, "
                          "docs/export-formats.md)"),
                        {columns}))
      ->type_name("F")
      ->transform(tools::OneOf({"text", "csv", "json"}));
}

bool ChooseOutputFormat(const std::string& word, bool sjis, OutputFormat* format) {
  *format = OutputFormat::kText;
  // An empty word skips the parse and keeps the kText set above, so leaving --format out means
  // text.
  if (!word.empty() && !ParseOutputFormat(word, format)) {
    Fail(Subst(_("--format: '%1' is not one of text, csv, json"), {word}), kExitUsage);
    return false;
  }
  // Needs the parsed format, so it follows the parse: --sjis with csv or text passes.
  if (sjis && *format == OutputFormat::kJson) {
    Fail(_("--sjis: json is always UTF-8 (use --format csv --sjis for Shift-JIS)"), kExitUsage);
    return false;
  }
  return true;
}

void PrintJson(const std::string& utf8) { tools::WriteOutput(utf8); }

int FinishOutput() { return tools::FinishOutput(kExitOk); }

}  // namespace zelkova::cli
