// zelkova-cli find: the lookup of the horse name dialog without a window.
#include <cstdio>
#include <memory>
#include <string>

#include "cli_commands.h"
#include "cli_common.h"
#include "format_text.h"
#include "common/command_line.h"
#include "common/typed_name.h"
#include "database/candidate_sink.h"
#include "platform/codec.h"

namespace zelkova::cli {

namespace {

const char kFindDescription[] =
    "Looks TEXT up in CATEGORY. TEXT is the beginning of a name in UTF-8,\n"
    "typed as in the name dialog: English in lower case (a capital first\n"
    "letter is taken as lower case), Japanese in katakana or hiragana, full\n"
    "or half width, '*' for the names written in kanji. Prints the candidates sorted by their Shift-JIS bytes,\n"
    "as the name dialog lists them, each as POSITION<TAB>NAME, then\n"
    "'exact: POSITION' or 'exact: none'.";
const char kFindFooter[] =
    "Exit status 0 when anything was found, 1 when nothing was or the data\n"
    "directory is wrong, 2 for bad arguments.";

struct FindOptions {
  int category = 0;
  std::string typed;
  CommonOptions common;
};

int RunFind(const FindOptions& o) {
  const std::string& typed = o.typed;
  std::string text;
  if (typed.empty()) return Fail("TEXT must not be empty", kExitUsage);
  if (!tools::TypedNameToStored(typed, &text))
    return Fail("'" + typed + "' cannot be written in Shift-JIS", kExitUsage);

  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  CCandidateVector candidates;
  const uint32_t exact =
      session.Doc().FindHorse(static_cast<HorseCategory>(o.category), text, candidates);
  if (session.Notifier().m_bShown) return kExitFailed;  // wrong directory, already said

  // Sorted in place; printed in blocks of whole lines, so that a long list
  // costs a few conversions, not one per line, and little memory.
  constexpr size_t kBlockBytes = 64 * 1024;
  auto& lines = candidates.m_lines;
  SortCandidateLines(lines);
  std::string out;
  for (const auto& [line, pos] : lines) {
    // Each line is a blank followed by the name.
    out += std::to_string(pos) + "\t" + EscapeText(line.substr(line.empty() ? 0 : 1)) + "\n";
    if (out.size() >= kBlockBytes) {
      session.Print(out);
      out.clear();
    }
  }
  out += exact ? "exact: " + std::to_string(exact) + "\n" : "exact: none\n";
  session.Print(out);
  std::fflush(stdout);
  if (exact || !lines.empty()) return kExitOk;
  return Fail("no " + std::string(CategoryLabel(o.category)) + " name begins with '" + typed + "'",
              kExitFailed);
}

}  // namespace

RunCommand AddFind(CLI::App& app) {
  auto o = std::make_shared<FindOptions>();
  CLI::App* command = AddCommand(app, "find", "list the candidates for a typed name",
                                 kFindDescription, kFindFooter);
  tools::AddCategoryArgument(*command, &o->category);
  command->add_option("TEXT", o->typed, "the beginning of a name")->required();
  AddCommonOptions(*command, &o->common);
  return [o] { return RunFind(*o); };
}

}  // namespace zelkova::cli
