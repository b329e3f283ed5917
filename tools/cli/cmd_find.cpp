// zelkova-cli find: the lookup of the horse name dialog without a window.
#include <algorithm>
#include <cstdio>
#include <string>

#include "cli_commands.h"
#include "cli_common.h"
#include "database/candidate_sink.h"
#include "platform/codec.h"

namespace zelkova::cli {

namespace {

const char kFindUsage[] =
    "usage: zelkova-cli find CATEGORY TEXT [options]\n"
    "Looks TEXT up in CATEGORY (0/stallion, 1/broodmare, 2/training). TEXT is\n"
    "the beginning of a stored name in UTF-8: English in lower case, Japanese\n"
    "in half-width katakana, '*' for every other name. Prints the candidates sorted by\n"
    "their Shift-JIS bytes, as the name dialog lists them, each as\n"
    "POSITION<TAB>NAME, then 'exact: POSITION' or 'exact: none'.\n"
    "Exit status 0 when anything was found, 1 when nothing was or the data\n"
    "directory is wrong, 2 for bad arguments.\n"
    "options:\n"
    "  --settings FILE   settings file (default: the viewer's)\n"
    "  --data-dir DIR    data directory instead of the settings' one\n"
    "  --sjis            print raw Shift-JIS instead of UTF-8\n";

}  // namespace

int RunFind(const Args& args) {
  ParsedArgs parsed;
  int category = 0;
  if (int status =
          ParseCommandLine(args, {}, kFindUsage, 2, "CATEGORY and TEXT", &parsed, &category);
      status != kContinue)
    return status;
  const std::string& typed = parsed.positional[1];
  std::string text;
  if (typed.empty()) return Fail("TEXT must not be empty", kExitUsage);
  if (!Utf8ToSjis(typed, &text)) return Fail("'" + typed + "' cannot be written in Shift-JIS", kExitUsage);

  CCliSession session(parsed.common);
  if (!session.Ok()) return kExitUsage;
  CCandidateVector candidates;
  const uint32_t exact = session.Doc().FindHorse(category, text, candidates);
  if (session.Notifier().m_bShown) return kExitFailed;  // wrong directory, already said

  auto lines = candidates.m_lines;
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [line, pos] : lines) {
    // Each line is a blank followed by the name.
    session.Print(std::to_string(pos) + "\t" + line.substr(line.empty() ? 0 : 1) + "\n");
  }
  session.Print(exact ? "exact: " + std::to_string(exact) + "\n" : "exact: none\n");
  std::fflush(stdout);
  if (exact || !lines.empty()) return kExitOk;
  return Fail("no " + std::string(CategoryLabel(category)) + " name begins with '" + typed + "'",
              kExitFailed);
}

}  // namespace zelkova::cli
