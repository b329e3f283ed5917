// zelkova-cli pedigree: build a horse's pedigree and print the arrays and
// the history, one line per ancestor index.
#include <cstdio>
#include <string>

#include "cli_commands.h"
#include "cli_common.h"

namespace zelkova::cli {

namespace {

const char kPedigreeUsage[] =
    "usage: zelkova-cli pedigree CATEGORY (--pos N | --name TEXT) [options]\n"
    "Builds the pedigree of the horse at record position N, or of the horse\n"
    "whose stored name is exactly TEXT (UTF-8; English names in lower case,\n"
    "Japanese names in half-width katakana), in CATEGORY (0/stallion,\n"
    "1/broodmare, 2/training). Prints one line per ancestor index:\n"
    "INDEX<TAB>NAME<TAB>YEAR<TAB>POSITION<TAB>GROUP (GROUP 0: occurs once),\n"
    "then 'history' and one line per entry: N<TAB>CATEGORY<TAB>POSITION<TAB>NAME.\n"
    "Exit status 0 on success, 1 when the horse is not found or the data\n"
    "directory is wrong, 2 for bad arguments.\n"
    "options:\n"
    "  --generations G   generations to build, 2 to 7 (default 5)\n"
    "  --settings FILE   settings file (default: the viewer's)\n"
    "  --data-dir DIR    data directory instead of the settings' one\n"
    "  --sjis            print raw Shift-JIS instead of UTF-8\n";

void PrintPedigree(CCliSession& session) {
  const CPedigreeDoc& doc = session.Doc();
  // A build fills names, years and positions alike; the marks cover them.
  for (size_t i = 0; i < doc.m_aName.size(); ++i) {
    const unsigned group = i < doc.m_aDupGroup.size() ? doc.m_aDupGroup[i] : 0;
    session.Print(std::to_string(i) + "\t" + doc.m_aName[i] + "\t" +
                  std::to_string(doc.m_aYear[i]) + "\t" + std::to_string(doc.m_aPos[i]) +
                  "\t" + std::to_string(group) + "\n");
  }
  session.Print("history\n");
  for (size_t k = 0; k < doc.m_aHistPos.size(); ++k) {
    session.Print(std::to_string(k + 1) + "\t" + CategoryLabel(doc.m_aHistCategory[k]) + "\t" +
                  std::to_string(doc.m_aHistPos[k]) + "\t" + doc.m_aHistName[k] + "\n");
  }
}

}  // namespace

int RunPedigree(const Args& args) {
  ParsedArgs parsed;
  int category = 0;
  if (int status = ParseCommandLine(args, {{"--generations", true}}, kPedigreeUsage, 1,
                                    "one CATEGORY", &parsed, &category);
      status != kContinue)
    return status;
  long long generations = 5;
  if (auto it = parsed.values.find("--generations");
      it != parsed.values.end() && !ParseNumber(it->second, 2, 7, &generations))
    return Fail("--generations: '" + it->second + "' is not a number from 2 to 7", kExitUsage);

  CCliSession session(parsed.common);
  if (!session.Ok()) return kExitUsage;
  if (int status =
          SelectAndBuild(session, category, parsed.common, static_cast<int>(generations));
      status != kExitOk)
    return status;
  PrintPedigree(session);
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace zelkova::cli
