// zelkova-cli results: the race record of a horse, as the results dialog
// shows it: the title, the career line, the six age lines and the race
// lines, one text after the other.
#include <cstdio>
#include <string>

#include "cli_common.h"
#include "records/results_text.h"

namespace zelkova::cli {
namespace {

const char kResultsUsage[] =
    "usage: zelkova-cli results CATEGORY (--pos N | --name TEXT) [options]\n"
    "Prints the race record of a horse: title, career line, age lines and\n"
    "graded races, as the results dialog shows them.\n"
    "  CATEGORY            stallion|broodmare|training (or 0, 1, 2)\n"
    "  --pos N             the horse's record position\n"
    "  --name TEXT         the horse's stored name, exactly (UTF-8; English names\n"
    "                      in lower case, Japanese names in half-width katakana)\n"
    "  --settings FILE     settings file (default: the viewer's)\n"
    "  --data-dir DIR, --seiseki-dir DIR, --g1-dir DIR   directories for this run\n"
    "  --sjis              write raw Shift-JIS with CR LF instead of UTF-8\n"
    "Exit status 0 on success; 1 with \"成績情報はありません\" when the horse has\n"
    "no race record, or when the horse or a directory is wrong; 2 for bad arguments.\n";

// The generations of the chart the results command is given in the viewer.
constexpr int kChartGenerations = 5;

// The text of one box with its lines ended as the output wants: CR LF in
// raw Shift-JIS, LF otherwise, and a line end after the last line.
std::string BoxText(const std::string& text, bool rawSjis) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' && rawSjis) out += '\r';
    out += text[i];
  }
  if (out.empty() || out.back() != '\n') out += rawSjis ? "\r\n" : "\n";
  return out;
}

}  // namespace

int RunResults(const Args& args) {
  ParsedArgs parsed;
  int category = 0;
  if (int status =
          ParseCommandLine(args, {}, kResultsUsage, 1, "one CATEGORY", &parsed, &category);
      status != kContinue)
    return status;
  CCliSession session(parsed.common);
  if (!session.Ok()) return kExitUsage;
  if (int status = SelectAndBuild(session, category, parsed.common, kChartGenerations);
      status != kExitOk)
    return status;
  if (session.Doc().m_aName.empty()) {
    return kExitFailed;
  }
  CResultsData results(session.Doc(), session.Doc().m_aName[0]);
  if (!results.Load()) return kExitFailed;  // the notifier has printed the message
  const bool raw = session.Sjis();
  const std::string blankLine = raw ? "\r\n" : "\n";
  session.Print(BoxText(results.TitleText(), raw) + blankLine +
                BoxText(results.CareerText(), raw) + blankLine +
                BoxText(results.AgeText(), raw) + blankLine +
                BoxText(results.RaceText(), raw));
  return kExitOk;
}

}  // namespace zelkova::cli
