// zelkova-cli crosses: the inbreeding crosses of a horse as the cross
// table lists them, over five or six generations.
#include <cstdio>
#include <string>

#include "analysis/cross_table.h"
#include "cli_commands.h"
#include "cli_common.h"

namespace zelkova::cli {

namespace {

const char kCrossesUsage[] =
    "usage: zelkova-cli crosses CATEGORY (--pos N | --name TEXT) [options]\n"
    "Builds the pedigree of the horse at record position N, or of the horse\n"
    "whose stored name is exactly TEXT (UTF-8; English names in lower case,\n"
    "Japanese names in half-width katakana), in CATEGORY (0/stallion,\n"
    "1/broodmare, 2/training), and prints its inbreeding crosses as the cross\n"
    "table shows them: NAME<TAB>YEAR:PERCENT%:PATTERN, the male crosses first,\n"
    "then a line of 36 '-' and the female crosses (NAME with \"(f)\").\n"
    "No crosses print nothing.\n"
    "Exit status 0 on success, 1 when the horse is not found or the data\n"
    "directory is wrong, 2 for bad arguments.\n"
    "options:\n"
    "  --generations G   5 (the cross table, default) or 6 (its six-generation list)\n"
    "  --settings FILE   settings file (default: the viewer's)\n"
    "  --data-dir DIR    data directory instead of the settings' one\n"
    "  --sjis            print raw Shift-JIS instead of UTF-8\n";

}  // namespace

int RunCrosses(const Args& args) {
  ParsedArgs parsed;
  int category = 0;
  if (int status = ParseCommandLine(args, {{"--generations", true}}, kCrossesUsage, 1,
                                    "one CATEGORY", &parsed, &category);
      status != kContinue)
    return status;
  long long generations = 5;
  if (auto it = parsed.values.find("--generations");
      it != parsed.values.end() && !ParseNumber(it->second, 5, 6, &generations))
    return Fail("--generations: '" + it->second + "' is neither 5 nor 6", kExitUsage);

  CCliSession session(parsed.common);
  if (!session.Ok()) return kExitUsage;
  if (int status =
          SelectAndBuild(session, category, parsed.common, static_cast<int>(generations));
      status != kExitOk)
    return status;

  CPedigreeDoc& doc = session.Doc();
  doc.BuildCrossList();
  for (const std::string& line : CrossTableLines(doc.m_aCross)) session.Print(line + "\n");
  doc.ClearCrossList();
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace zelkova::cli
