// Helpers shared by the zelkova-cli subcommands: the common options, the
// document of one command with its settings file and notifier, horse
// selection, output in UTF-8 or raw Shift-JIS, and the pedigree build.
//
// Exit statuses: 0 success, 1 not found or failed, 2 bad arguments.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli_commands.h"
#include "common/locale_text.h"
#include "database/pedigree_doc.h"
#include "platform/notifier.h"
#include "settings/profile.h"

namespace zelkova::cli {

// The messages' texts with their arguments, as every command writes them.
using tools::Subst;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Options every subcommand understands. Texts are as typed, in UTF-8.
struct CommonOptions {
  std::string settingsPath;               // --settings FILE; default the viewer's file
  std::optional<std::string> dataDir;     // --data-dir DIR
  std::optional<std::string> txtDir;      // --txt-dir DIR
  std::optional<std::string> seisekiDir;  // --seiseki-dir DIR
  std::optional<std::string> g1Dir;       // --g1-dir DIR
  bool sjis = false;                      // --sjis: raw Shift-JIS output
  std::optional<std::string> pos;         // --pos N: record position
  std::optional<std::string> name;        // --name TEXT: a whole name, shown or stored form
};

// Adds the subcommand `name` to `parent`: `summary` is its line in the
// program's help, `description` and `footer` frame its own --help.
CLI::App* AddCommand(CLI::App& parent, const char* name, const char* summary,
                     const char* description, const char* footer);

// Adds --settings, --data-dir, --txt-dir, --seiseki-dir, --g1-dir and
// --sjis to `command`, stored in *options (which must outlive the parse).
void AddCommonOptions(CLI::App& command, CommonOptions* options);

// Adds --pos N and --name TEXT, the horse of a command, to `command`.
void AddHorseOptions(CLI::App& command, CommonOptions* options);

// A whole decimal number in [lo, hi].
bool ParseNumber(const std::string& text, long long lo, long long hi, long long* value);

// English label of a category in the text output ("stallion", ...), "?"
// for other values.
const char* CategoryLabel(int category);

// A category in the words of the messages ("stallion", "種牡馬").
const char* CategoryNoun(int category);

// Prints "zelkova-cli: MESSAGE" (UTF-8) to stderr and returns `status`.
int Fail(const std::string& utf8Message, int status);

// Writes Shift-JIS text to standard output: in the locale's encoding (the
// bytes that are no Shift-JIS text as "\xNN"), or the raw bytes.
void Print(const std::string& sjis, bool rawSjis);

// Writes UTF-8 text to standard output in the locale's encoding.
void PrintUtf8(const std::string& utf8);

// Prints the message boxes of the core to stderr as "zelkova-cli: TEXT"
// in UTF-8 (never with the window's title) and remembers that one was
// shown. Yes/no questions get m_nYesNoAnswer (IDNO unless a command
// decides otherwise), so nothing is overwritten by default.
class CStderrNotifier : public INotifier {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  void Beep() override;

  // Called instead of printing the window's wrong-directory message, which
  // names a menu the tools do not have.
  std::function<void()> m_badDirectory;
  // Called instead of printing the results dialog's "成績情報はありません",
  // so that the command says it in its own words.
  std::function<void()> m_noRaceRecord;
  bool m_bShown = false;
  int m_nBeeps = 0;
  int m_nYesNoAnswer = IDNO;
};

// The document of one command: the settings file, read only (the command
// line's overrides never reach it and no settings file is made), the
// notifier, and the command line's directory overrides applied. A wrong
// directory is reported with the path tried and where to give another.
class CCliSession {
 public:
  // The directories an operation reads or writes, named when one is wrong.
  enum class Directories { kData, kText, kRecords };

  // False from Ok() (with a message printed) when a directory given on
  // the command line has no Shift-JIS form.
  explicit CCliSession(const CommonOptions& options);
  ~CCliSession();
  CCliSession(const CCliSession&) = delete;
  CCliSession& operator=(const CCliSession&) = delete;

  bool Ok() const { return m_bOk; }
  CPedigreeDoc& Doc() { return *m_pDoc; }
  const CPedigreeDoc& Doc() const { return *m_pDoc; }
  CStderrNotifier& Notifier() { return m_notifier; }
  bool Sjis() const { return m_bSjis; }
  void Print(const std::string& sjis) const { cli::Print(sjis, m_bSjis); }
  // What the following operations use (kData until said otherwise).
  void Use(Directories directories) { m_directories = directories; }

  // Makes `subject` the document's horse (its history starts with it),
  // built for `generations` generations (2..12). False, with the message
  // shown, when the record files cannot be opened.
  bool OpenSubject(const PedigreeSubject& subject, int generations);
  // The pedigree OpenSubject built: the document's shown one.
  const Pedigree& Built() const;

  // One directory of the document.
  enum class Directory { kData, kText, kRaceRecords, kGradedRaces };
  // Says in one line that the race-record or graded-race directory is not
  // set or is no directory, so that the race figures of a list are not
  // shown, and returns true; false, saying nothing, for a directory.
  bool ReportUnusableRaceDirectory(Directory which) const;

 private:
  // A directory as the messages name it.
  struct CDirectory {
    std::string what;   // "race-record directory", translated
    std::string path;   // as tried, UTF-8; empty when not set
    std::string from;   // "given by --seiseki-dir", "the SeisekiDir= setting of FILE"
    const char* optionName = "";
    const char* key = "";
    bool isDirectory = false;
  };
  CDirectory Describe(Directory which) const;

  CProfile m_profile;
  CStderrNotifier m_notifier;
  std::unique_ptr<CPedigreeDoc> m_pDoc;
  void ReportBadDirectory() const;

  CommonOptions m_options;
  Directories m_directories = Directories::kData;
  bool m_bSjis = false;
  bool m_bOk = true;
};

// The horse chosen by --pos N or --name TEXT in `category`. Prints the
// reason and returns kExitUsage (neither or both given, bad number, text
// without a Shift-JIS form) or kExitFailed (wrong directory, no such
// horse); kExitOk with *pos set otherwise.
// `posOption` and `nameOption` name the two options in the messages.
int SelectHorse(CCliSession& session, int category, const CommonOptions& options,
                uint32_t* pos, const char* posOption = "--pos", const char* nameOption = "--name");

// Opens the horse at `pos` of `category` as the document's subject with
// its pedigree of `generations` generations (2..12). False with a message
// printed when the record files cannot be opened or `pos` names no whole
// record.
bool BuildHorsePedigree(CCliSession& session, int category, uint32_t pos, int generations);

// SelectHorse, then BuildHorsePedigree for `generations`: kExitOk with the
// pedigree built, or the exit status to return.
int SelectAndBuild(CCliSession& session, int category, const CommonOptions& options,
                   int generations);

// Adds --line-sire POS, which may be given more than once, to `command`.
void AddLineSireOption(CLI::App& command, std::vector<std::string>* lineSires);

// The record position of the nearest line sire up the male line of each
// index of the pedigree the session built, or none: of the line sires of
// --line-sire (`lineSires`), else of the settings' list. kExitOk, or the
// status to return after the reason was told (a value that is no record
// position, the record files not opened).
int ReadLines(CCliSession& session, const std::vector<std::string>& lineSires,
              std::vector<std::optional<uint32_t>>* byIndex);

// Prints the pedigree the session built as 'pedigree' does: one line per
// ancestor index, then the history.
void PrintPedigree(CCliSession& session);

// Prints the crosses of the pedigree the session built as 'crosses' does;
// with `coefficient`, then "coefficient P% over G generations" and the
// line of the coefficient with the ancestors' own inbreeding.
void PrintCrosses(CCliSession& session, bool coefficient);

}  // namespace zelkova::cli
