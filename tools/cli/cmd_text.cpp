// zelkova-cli text: writes the pedigree text file of a horse as the text
// output does, with the settings' DataMode, Append and FileName unless the
// options say otherwise, and prints the file's path.
#include <cstdio>
#include <string>

#include "analysis/text_output.h"
#include "cli_commands.h"
#include "cli_common.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "settings/keys.h"

namespace zelkova::cli {

namespace {

const char kTextUsage[] =
    "usage: zelkova-cli text CATEGORY (--pos N | --name TEXT) [options]\n"
    "Builds the pedigree of the horse at record position N, or of the horse\n"
    "whose stored name is exactly TEXT (UTF-8; English names in lower case,\n"
    "Japanese names in half-width katakana), in CATEGORY (0/stallion,\n"
    "1/broodmare, 2/training), over DataMode + 3 generations and writes its\n"
    "pedigree text file into the text directory, as the viewer's text output\n"
    "does; prints the path of the file. The settings file is not changed.\n"
    "Exit status 0 when the file was written, 1 when the horse is not found,\n"
    "a directory is wrong or the file cannot be written, 2 for bad arguments.\n"
    "options:\n"
    "  --data-mode M     generations - 3, 0 to 4 (default: the DataMode setting)\n"
    "  --append 0|1      append to the FileName file (default: the Append setting)\n"
    "  --file-name NAME  the file to append to (default: the FileName setting)\n"
    "  --settings FILE   settings file (default: the viewer's)\n"
    "  --data-dir DIR    data directory instead of the settings' one\n"
    "  --txt-dir DIR     text directory instead of the settings' one\n"
    "  --sjis            print raw Shift-JIS instead of UTF-8\n";

// The value of an option in [lo, hi], or of the setting when it is not
// given. False with a message when either is out of range.
bool OptionOrSetting(const ParsedArgs& parsed, const char* option, CProfile& profile,
                     const char* key, int def, int lo, int hi, int* value) {
  if (auto it = parsed.values.find(option); it != parsed.values.end()) {
    long long v = 0;
    if (!ParseNumber(it->second, lo, hi, &v)) {
      Fail(std::string(option) + ": '" + it->second + "' is not a number from " +
               std::to_string(lo) + " to " + std::to_string(hi),
           kExitUsage);
      return false;
    }
    *value = static_cast<int>(v);
    return true;
  }
  *value = profile.GetProfileInt(keys::kEnviron, key, def);
  if (*value >= lo && *value <= hi) return true;
  Fail(std::string("the ") + key + " setting " + std::to_string(*value) + " is outside " +
           std::to_string(lo) + ".." + std::to_string(hi),
       kExitFailed);
  return false;
}

}  // namespace

int RunText(const Args& args) {
  ParsedArgs parsed;
  int category = 0;
  if (int status = ParseCommandLine(
          args, {{"--data-mode", true}, {"--append", true}, {"--file-name", true}}, kTextUsage, 1,
          "one CATEGORY", &parsed, &category);
      status != kContinue)
    return status;

  CCliSession session(parsed.common);
  if (!session.Ok()) return kExitUsage;
  CPedigreeDoc& doc = session.Doc();
  int dataMode = 0;
  int append = 0;
  if (!OptionOrSetting(parsed, "--data-mode", doc.Profile(), keys::kDataMode,
                       keys::kDataModeDefault, 0, 4, &dataMode))
    return parsed.values.count("--data-mode") ? kExitUsage : kExitFailed;
  if (parsed.values.count("--append")) {
    if (!OptionOrSetting(parsed, "--append", doc.Profile(), keys::kAppend, 0, 0, 1, &append))
      return kExitUsage;
  } else {
    append = doc.Profile().GetProfileInt(keys::kEnviron, keys::kAppend, keys::kAppendDefault) != 0;
  }
  std::string fileName;
  if (auto it = parsed.values.find("--file-name"); it != parsed.values.end()) {
    if (!append)
      return Fail("--file-name names the file to append to; it needs append mode (--append 1)",
                  kExitUsage);
    if (!Utf8ToSjis(it->second, &fileName) || !IsPlainFileName(fileName))
      return Fail("--file-name: '" + it->second + "' is not a file name in the text directory",
                  kExitUsage);
  }

  if (int status = SelectAndBuild(session, category, parsed.common, dataMode + 3);
      status != kExitOk)
    return status;
  if (fileName.empty() && !PedigreeTextFileName(doc, append, &fileName))
    return Fail("the FileName setting '" + SjisToUtf8(fileName) +
                    "' is not a file name in the text directory",
                kExitFailed);
  const std::string path = JoinPath(doc.m_strTxtDir, fileName);
  if (!WritePedigreeTextFile(doc, fileName, append)) {
    // The viewer shows the wrong-directory message here.
    doc.ReportBadDirectory();
    return Fail("cannot write the pedigree text file " + path, kExitFailed);
  }
  if (session.Sjis())
    session.Print(doc.m_strTxtDir + "/" + fileName + "\n");
  else
    std::fputs((path + "\n").c_str(), stdout);
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace zelkova::cli
