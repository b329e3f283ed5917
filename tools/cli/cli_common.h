// Helpers shared by the zelkova-cli subcommands: the common options, the
// document of one command with its settings file and notifier, horse
// selection, output in UTF-8 or raw Shift-JIS, and the pedigree build.
//
// Exit statuses: 0 success, 1 not found or failed, 2 bad arguments.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli_commands.h"
#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "settings/profile.h"

namespace zelkova::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Options every subcommand understands. Texts are as typed (UTF-8).
struct CommonOptions {
  std::string settingsPath;               // --settings FILE; default the viewer's file
  std::optional<std::string> dataDir;     // --data-dir DIR
  std::optional<std::string> txtDir;      // --txt-dir DIR
  std::optional<std::string> seisekiDir;  // --seiseki-dir DIR
  std::optional<std::string> g1Dir;       // --g1-dir DIR
  bool sjis = false;                      // --sjis: raw Shift-JIS output
  std::optional<std::string> pos;         // --pos N: record position
  std::optional<std::string> name;        // --name TEXT: exact stored name
  bool help = false;                      // --help / -h
};

// An option of one subcommand beyond the common ones.
struct OptionSpec {
  std::string name;  // with the dashes: "--generations"
  bool hasValue = true;
};

struct ParsedArgs {
  CommonOptions common;
  std::map<std::string, std::string> values;  // subcommand options with a value
  std::set<std::string> flags;                // subcommand options without one
  std::vector<std::string> positional;
};

// Parses "--opt VALUE", "--opt=VALUE", flags and positional arguments
// ("--" ends the options). False with a message in *error for an unknown
// option or a missing value.
bool ParseArgs(const Args& args, const std::vector<OptionSpec>& extra, ParsedArgs* out,
               std::string* error);

// "0", "1", "2", "stallion", "broodmare" or "training".
bool ParseCategory(const std::string& text, int* category);

// The start every subcommand shares: parses `args` with the subcommand's own
// `options`, answers --help with `usage`, checks that exactly `positional`
// arguments were given (`what` names them for the message) and reads the
// CATEGORY that comes first. Returns kContinue to go on, or the exit status
// to return at once.
inline constexpr int kContinue = -1;
int ParseCommandLine(const Args& args, const std::vector<OptionSpec>& options, const char* usage,
                     size_t positional, const char* what, ParsedArgs* parsed, int* category);

// A whole decimal number in [lo, hi].
bool ParseNumber(const std::string& text, long long lo, long long hi, long long* value);

// English label of a category ("stallion", ...), "?" for other values.
const char* CategoryLabel(int category);

// Prints "zelkova-cli: MESSAGE" (UTF-8) to stderr and returns `status`.
int Fail(const std::string& utf8Message, int status);

// Writes Shift-JIS text to `out`: converted to UTF-8, or the raw bytes.
void Print(const std::string& sjis, bool rawSjis, std::FILE* out = stdout);

// Prints the message boxes of the core to stderr in UTF-8 and remembers
// that one was shown. Yes/no questions get m_nYesNoAnswer (IDNO unless a
// command decides otherwise), so nothing is overwritten by default.
class CStderrNotifier : public INotifier {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  void Beep() override;

  bool m_bShown = false;
  int m_nBeeps = 0;
  int m_nYesNoAnswer = IDNO;
};

// The document of one command: the settings file, the notifier, and the
// command line's directory overrides applied. The document writes its
// directories back to the settings file when destroyed; the session puts
// the values read from the file back first, so an override on the command
// line never changes the user's settings.
class CCliSession {
 public:
  // False from Ok() (with a message printed) when a directory given on
  // the command line has no Shift-JIS form.
  explicit CCliSession(const CommonOptions& options);
  ~CCliSession();
  CCliSession(const CCliSession&) = delete;
  CCliSession& operator=(const CCliSession&) = delete;

  bool Ok() const { return m_bOk; }
  CPedigreeDoc& Doc() { return *m_pDoc; }
  CStderrNotifier& Notifier() { return m_notifier; }
  bool Sjis() const { return m_bSjis; }
  void Print(const std::string& sjis) const { cli::Print(sjis, m_bSjis); }

 private:
  CProfile m_profile;
  CStderrNotifier m_notifier;
  std::unique_ptr<CPedigreeDoc> m_pDoc;
  std::string m_strSaved[4];  // data, txt, seiseki, g1 as read from the settings
  bool m_bSjis = false;
  bool m_bOk = true;
};

// The horse chosen by --pos N or --name TEXT in `category`. Prints the
// reason and returns kExitUsage (neither or both given, bad number, text
// without a Shift-JIS form) or kExitFailed (wrong directory, no such
// horse); kExitOk with *pos set otherwise.
int SelectHorse(CCliSession& session, int category, const CommonOptions& options,
                uint32_t* pos);

// Opens the horse at `pos` of `category` as the document's subject with
// its pedigree of `generations` generations (2..7). False with a message
// printed when the record files cannot be opened or `pos` names no whole
// record.
bool BuildHorsePedigree(CCliSession& session, int category, uint32_t pos, int generations);

// SelectHorse, then BuildHorsePedigree for `generations`: kExitOk with the
// pedigree built, or the exit status to return.
int SelectAndBuild(CCliSession& session, int category, const CommonOptions& options,
                   int generations);

}  // namespace zelkova::cli
