// zelkova-cli text: writes the pedigree text file of a horse as the text
// output does, with the settings' DataMode, Append and FileName unless the
// options say otherwise, and prints the file's path.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "analysis/cross_analysis.h"
#include "analysis/text_output.h"
#include "cli_commands.h"
#include "cli_common.h"
#include "cli_output.h"
#include "common/command_line.h"
#include "common/locale_text.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "settings/keys.h"

namespace zelkova::cli {

namespace {

// Writes the pedigree text file of one horse and prints its path. Command-line options win over
// the profile's settings, and the data mode decides how many generations are built. Option checks
// come before the build, whereas a file name taken from the settings is worked out afterwards,
// because it needs the finished chart. The path is printed only once the file has been written.
const char kTextDescription[] = N_(
    "Builds the pedigree of the horse at record position N, or of the horse\n"
    "named TEXT, in CATEGORY, over DataMode + 3 generations and writes its\n"
    "pedigree text file into the text directory, as the viewer's text output\n"
    "does; prints the path of the file. The settings file is not changed.");
const char kTextFooter[] = N_(
    "Exit status 0 when the file was written, 1 when the horse is not found,\n"
    "a directory is wrong or the file cannot be written, 2 for bad arguments.");

// The optional fields tell an option that was not given from one given as 0, so that --append 0
// can override a setting of 1.
struct TextOptions {
  int category = 0;
  std::optional<int> dataMode;     // --data-mode M
  std::optional<int> append;       // --append 0|1
  std::optional<std::string> fileName;  // --file-name NAME
  CommonOptions common;
};

// The value of an option, or of the setting `key` when it is not given.
// False with a message when the setting is outside [lo, hi].
bool OptionOrSetting(const std::optional<int>& option, CProfile& profile, const char* key,
                     int def, int lo, int hi, int* value) {
  // An option's value is not compared with the limits here, as the parser has already checked it.
  if (option) {
    *value = *option;
    return true;
  }
  *value = profile.GetProfileInt(keys::kEnviron, key, def);
  // Both limits are allowed. With limits 0 and 4, a setting of 4 passes, while 5 gives the message
  // that 5 is outside 0..4 and the result false.
  if (*value >= lo && *value <= hi) return true;
  // The status returned by Fail is not used; false tells the caller to return kExitFailed itself.
  Fail(Subst(_("the %1 setting %2 is outside %3..%4"),
             {key, std::to_string(*value), std::to_string(lo), std::to_string(hi)}),
       kExitFailed);
  return false;
}

int RunText(const TextOptions& o) {
  CCliSession session(o.common);
  if (!session.Ok()) return kExitUsage;
  CPedigreeDoc& doc = session.Doc();
  int dataMode = 0;
  // A setting out of range stops the command only when --data-mode is missing: with --data-mode 2,
  // a setting of 9 is never read.
  if (!OptionOrSetting(o.dataMode, doc.Profile(), keys::kDataMode, keys::kDataModeDefault, 0, 4,
                       &dataMode))
    return kExitFailed;
  // Any setting other than 0 counts as append. The outer test asks whether the option was given,
  // not what its value is.
  const bool append =
      o.append ? *o.append != 0
               : doc.Profile().GetProfileInt(keys::kEnviron, keys::kAppend, keys::kAppendDefault) != 0;
  std::string fileName;
  if (o.fileName) {
    // Tests the mode in effect, not the option, so --file-name also works without --append when
    // the setting turns appending on.
    if (!append)
      return Fail(_("--file-name names the file to append to; it needs append mode (--append 1)"),
                  kExitUsage);
    // The name is converted first and then checked in its Shift-JIS form, which is the form used
    // for the file. Both failures share one message.
    if (!Utf8ToSjis(*o.fileName, &fileName) || !IsPlainFileName(fileName))
      return Fail(Subst(_("--file-name: '%1' is not a file name in the text directory"),
                        {*o.fileName}),
                  kExitUsage);
  }

  // Data modes 0 to 4 build 3 to 7 generations; mode 2, for example, builds 5.
  if (int status = SelectAndBuild(session, o.category, o.common, dataMode + 3);
      status != kExitOk)
    return status;
  const Pedigree& shown = doc.Shown();
  // An empty name here means that none was taken from --file-name, so it is worked out from the
  // chart, the profile and the append mode. On failure the message shows the name as the call left
  // it.
  if (fileName.empty() && !PedigreeTextFileName(shown, doc.Profile(), append, &fileName))
    return Fail(Subst(_("the FileName setting '%1' is not a file name in the text directory"),
                      {SjisToUtf8(fileName)}),
                kExitFailed);
  const std::string& txtDir = doc.Directories().m_strTxtDir;
  const std::string path = JoinPath(txtDir, fileName);
  session.Use(CCliSession::Directories::kText);
  // The crosses are computed over all generations of the chart, as for the JSON output of the
  // pedigree command.
  if (!WritePedigreeTextFile(shown, CrossesOf(shown, shown.m_nGenerations), txtDir, fileName,
                             append)) {
    // The viewer shows the wrong-directory message here.
    doc.ReportBadDirectory();
    return Fail(Subst(_("cannot write the pedigree text file %1"), {path}), kExitFailed);
  }
  // With --sjis the path is put together from the directory and file name as stored; otherwise the
  // joined path is written as UTF-8.
  if (session.Sjis())
    session.Print(txtDir + "/" + fileName + "\n");
  else
    PrintUtf8(path + "\n");
  return FinishOutput();
}

}  // namespace

RunCommand AddText(CLI::App& app) {
  auto o = std::make_shared<TextOptions>();
  CLI::App* command = AddCommand(app, "text", _("write the pedigree text file of a horse"),
                                 _(kTextDescription), _(kTextFooter));
  tools::AddCategoryArgument(*command, &o->category);
  AddHorseOptions(*command, &o->common);
  // A callback is used because the target is optional: it runs only when the option is given, and
  // otherwise the field stays empty and the setting applies. Each callback holds its own share of
  // the options object.
  command
      ->add_option_function<int>(
          "--data-mode", [o](const int& v) { o->dataMode = v; },
          _("generations - 3, 0 to 4 (default: the DataMode setting)"))
      ->type_name("M")
      ->check(tools::NumberIn(0, 4));
  // Takes a number and not a plain flag, since a flag could turn appending on but not off against
  // the setting.
  command
      ->add_option_function<int>(
          "--append", [o](const int& v) { o->append = v; },
          _("append to the FileName file (default: the Append setting)"))
      ->type_name("0|1")
      ->check(tools::NumberIn(0, 1));
  // No check is attached here; RunText tests the name, as it needs the converted form and the
  // append mode in effect.
  command
      ->add_option_function<std::string>(
          "--file-name", [o](const std::string& v) { o->fileName = v; },
          _("the file to append to (default: the FileName setting)"))
      ->type_name("NAME");
  AddCommonOptions(*command, &o->common);
  return [o] { return RunText(*o); };
}

}  // namespace zelkova::cli
