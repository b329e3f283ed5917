/*
 * Holds what the subcommands of the command-line tool share: their options, the session around a
 * document, the choice of a horse, and output and messages. A command registers its options first;
 * after parsing, CCliSession opens the settings read-only and lays the directory options over
 * them. SelectHorse then turns a position or name into a record position, and BuildHorsePedigree
 * opens it in the document. What the document would show in a message box goes through
 * CStderrNotifier to standard error, and its m_bShown flag tells later steps that the failure has
 * been reported already. Failures travel back as exit statuses.
 */
#include "cli_common.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "database/candidate_sink.h"
#include "database/db_format.h"
#include "common/checked_output.h"
#include "common/command_line.h"
#include "common/locale_text.h"
#include "common/typed_name.h"
#include "platform/codec.h"
#include "database/sire_lines.h"
#include "records/results_text.h"
#include "settings/keys.h"
#include "settings/line_sires.h"

namespace zelkova::cli {

namespace {

// Converts a directory typed on the command line into the document's form.
bool ApplyDirectory(const std::optional<std::string>& utf8, std::string* target,
                    const char* option) {
  // An option that was not given leaves the settings' directory in place and counts as success.
  if (!utf8) return true;
  std::string sjis;
  // On failure *target keeps its value. Fail only prints here; its status is dropped, and the
  // caller learns of the error from the false.
  if (!Utf8ToSjis(*utf8, &sjis)) {
    Fail(Subst(_("%1: '%2' cannot be written in Shift-JIS"), {option, *utf8}), kExitUsage);
    return false;
  }
  *target = sjis;
  return true;
}

// An option whose value goes into *slot, which stays empty when it is not given.
void AddOptionalText(CLI::App& command, const char* name, std::optional<std::string>* slot,
                     const char* typeName, const std::string& description) {
  // The callback runs during parsing and writes through the pointer, so *slot must live until
  // then. An option given as an empty string still sets it, which keeps "given but empty" apart
  // from "not given".
  command
      .add_option_function<std::string>(
          name, [slot](const std::string& value) { *slot = value; }, description)
      ->type_name(typeName);
}

}  // namespace

CLI::App* AddCommand(CLI::App& parent, const char* name, const char* summary,
                     const char* description, const char* footer) {
  // The long description goes into the footer, so the help shows it below the options, followed by
  // the command's own footer text.
  CLI::App* command = parent.add_subcommand(name, summary);
  command->footer(std::string(description) + "\n\n" + footer);
  return command;
}

// The options are bound to the fields of *options, which must therefore outlive the parsing. The
// default path is set beforehand and stays when --settings is not given.
void AddCommonOptions(CLI::App& command, CommonOptions* options) {
  options->settingsPath = DefaultProfilePath();
  command.add_option("--settings", options->settingsPath,
                     _("settings file (default: the viewer's, "
                       "$XDG_CONFIG_HOME/zelkova/ZELKOVA.INI)"))
      ->type_name("FILE");
  AddOptionalText(command, "--data-dir", &options->dataDir, "DIR",
                  _("data directory instead of the settings' one"));
  AddOptionalText(command, "--txt-dir", &options->txtDir, "DIR",
                  _("text directory instead of the settings' one"));
  AddOptionalText(command, "--seiseki-dir", &options->seisekiDir, "DIR",
                  _("race-record directory instead of the settings' one"));
  AddOptionalText(command, "--g1-dir", &options->g1Dir, "DIR",
                  _("graded-race directory instead of the settings' one"));
  command.add_flag("--sjis", options->sjis,
                   _("print raw Shift-JIS instead of the locale's encoding (UTF-8)"));
}

// Both options are optional to the parser; SelectHorse checks that exactly one of them was given.
void AddHorseOptions(CLI::App& command, CommonOptions* options) {
  AddOptionalText(command, "--pos", &options->pos, "N",
                  _("the horse's record position (a multiple of 83)"));
  AddOptionalText(command, "--name", &options->name, "TEXT",
                  _("the horse's name as the tools print it or as stored"));
}

// Accepts plain decimal digits only, with no sign, space or other text, and leaves *value alone
// when it returns false. Leading zeros count towards the limit of 19 characters.
bool ParseNumber(const std::string& text, long long lo, long long hi, long long* value) {
  if (text.empty() || text.size() > 19) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  // strtoll sets errno only on an error, so an old value has to be cleared first. The check is
  // needed because some 19-digit numbers are still too large for a long long: the largest is
  // 9223372036854775807.
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (errno != 0 || v < lo || v > hi) return false;
  *value = v;
  return true;
}

// The remainder of the decimal number `digits` divided by `divisor`.
unsigned Remainder(const std::string& digits, unsigned divisor) {
  // Works digit by digit, so a number of any length cannot overflow: for "166" and 83 the rest
  // goes 1, 16, then 166 % 83 = 0. The text must hold digits only; an empty one gives 0.
  unsigned rest = 0;
  for (char d : digits) rest = (rest * 10 + unsigned(d - '0')) % divisor;
  return rest;
}

// The nouns are only marked for translation in the static table and translated at each call, so
// they follow the locale in force at that time.
const char* CategoryNoun(int category) {
  static const char* const kNouns[] = {N_("stallion"), N_("broodmare"), N_("horse in training")};
  return category >= 0 && category <= 2 ? _(kNouns[category]) : "?";
}

// Fixed words that are not translated, unlike those of CategoryNoun, so they are the same in each
// locale.
const char* CategoryLabel(int category) {
  switch (category) {
    case 0: return "stallion";
    case 1: return "broodmare";
    case 2: return "training";
    default: return "?";
  }
}

// Returns the status it is given, so a caller can print and leave in one statement. Callers that
// only warn pass kExitOk and ignore the result.
int Fail(const std::string& utf8Message, int status) {
  tools::PrintMessage(utf8Message);
  return status;
}

void Print(const std::string& sjis, bool rawSjis) {
  // What is no Shift-JIS text stays as its bytes ("\xNN"): no byte is lost.
  tools::WriteOutput(rawSjis ? sjis : tools::ToLocale(SjisToEscapedUtf8(sjis)));
}

void PrintUtf8(const std::string& utf8) { tools::WriteOutput(tools::ToLocale(utf8)); }

int CStderrNotifier::MessageBox(const std::string& text, const std::string& /*caption*/,
                                unsigned type) {
  // A message box's title is the window's; the tool names itself.
  m_bShown = true;
  // The two messages with a callback are replaced by the callback's own, more exact report;
  // without a callback the text is printed like the others.
  if (text == msg::kBadDirectory && m_badDirectory)
    m_badDirectory();
  else if (text == msg::kNoRaceRecord && m_noRaceRecord)
    m_noRaceRecord();
  else
    tools::PrintMessage(SjisToUtf8(text));
  // The low four bits of the type select the buttons. A yes/no question gets the answer set
  // beforehand, since nobody is asked; other boxes count as confirmed with OK.
  return (type & 0x000F) == MB_YESNO ? m_nYesNoAnswer : IDOK;
}

void CStderrNotifier::Beep() { ++m_nBeeps; }

CCliSession::CCliSession(const CommonOptions& options)
    : m_profile(options.settingsPath, CProfile::Access::kReadOnly),
      m_options(options),
      m_bSjis(options.sjis) {
  // Only a warning: the session goes on with empty settings, and directories may still come from
  // the options.
  if (m_profile.NotRegularFile())
    Fail(Subst(_("%1: not a regular file; the settings read as empty"), {options.settingsPath}),
         kExitOk);
  // The callback keeps a pointer to this session, so the session must stay where it was
  // constructed for as long as the notifier is used.
  m_notifier.m_badDirectory = [this] { ReportBadDirectory(); };
  m_pDoc = std::make_unique<CPedigreeDoc>(m_profile, m_notifier);
  DocDirectories dirs = m_pDoc->Directories();
  // Stops at the first directory that cannot be converted, so at most one such error is printed.
  // The directories are handed to the document even then; m_bOk is what says that the session must
  // not be used.
  m_bOk = ApplyDirectory(options.dataDir, &dirs.m_strDataDir, "--data-dir") &&
          ApplyDirectory(options.txtDir, &dirs.m_strTxtDir, "--txt-dir") &&
          ApplyDirectory(options.seisekiDir, &dirs.m_strSeisekiDir, "--seiseki-dir") &&
          ApplyDirectory(options.g1Dir, &dirs.m_strG1Dir, "--g1-dir");
  m_pDoc->SetDirectories(dirs);
}

CCliSession::~CCliSession() = default;

CCliSession::CDirectory CCliSession::Describe(Directory which) const {
  struct CRow {
    const char* what;
    const std::string* value;
    const std::optional<std::string>* option;
    const char* optionName;
    const char* key;
  };
  const DocDirectories& dirs = m_pDoc->Directories();
  const CRow rows[] = {
      {N_("data directory (the database files)"), &dirs.m_strDataDir, &m_options.dataDir,
       "--data-dir", keys::kDir},
      {N_("text directory"), &dirs.m_strTxtDir, &m_options.txtDir, "--txt-dir", keys::kTxtDir},
      {N_("race-record directory"), &dirs.m_strSeisekiDir, &m_options.seisekiDir,
       "--seiseki-dir", keys::kSeisekiDir},
      {N_("graded-race directory"), &dirs.m_strG1Dir, &m_options.g1Dir, "--g1-dir",
       keys::kG1Dir},
  };
  // The enumerator is the index, so the rows above must stay in the order of Directory.
  const CRow& row = rows[static_cast<int>(which)];
  CDirectory d;
  d.what = _(row.what);
  d.path = SjisToUtf8(*row.value);
  // Names the origin of the path, option or settings key, so that the user knows which one to
  // change.
  d.from = row.option->has_value() ? Subst(_("given by %1"), {row.optionName})
                                   : Subst(_("the %1= setting of %2"),
                                           {row.key, m_options.settingsPath});
  d.optionName = row.optionName;
  d.key = row.key;
  std::error_code ec;
  // With an error code the check does not throw: a path that cannot be examined counts as no
  // directory.
  d.isDirectory = !d.path.empty() && std::filesystem::is_directory(d.path, ec);
  return d;
}

// Called through the notifier when the document reports a bad directory without saying which. The
// answer comes from m_directories, the kind of directory the session is noted as using.
void CCliSession::ReportBadDirectory() const {
  std::vector<CDirectory> named;
  if (m_directories == Directories::kData) named = {Describe(Directory::kData)};
  if (m_directories == Directories::kText) named = {Describe(Directory::kText)};
  if (m_directories == Directories::kRecords) {
    // The race record is read before its graded races, in one go: name the
    // first of the two that is no directory at all, or both.
    for (Directory which : {Directory::kRaceRecords, Directory::kGradedRaces}) {
      // Stops at the first match: the race records are read first, so a missing folder there is
      // the cause whatever the state of the second.
      if (CDirectory d = Describe(which); !d.isDirectory) {
        named.push_back(d);
        break;
      }
    }
    // Both exist as directories, so the failure has another cause that cannot be pinned on one of
    // them.
    if (named.empty())
      named = {Describe(Directory::kRaceRecords), Describe(Directory::kGradedRaces)};
  }
  for (const CDirectory& d : named) {
    if (d.path.empty())
      Fail(Subst(_("no %1 is set (%2)"), {d.what, d.from}), kExitFailed);
    else
      Fail(Subst(_("the %1 '%2' cannot be used (%3)"), {d.what, d.path, d.from}), kExitFailed);
    // A second message for each directory, with the two ways to set it: the option for this run or
    // the key in the settings file.
    Fail(Subst(_("give another with %1 DIR, or as %2= under [%3] in %4 (the viewer's 環境 menu)"),
               {d.optionName, d.key, keys::kEnviron, m_options.settingsPath}),
         kExitFailed);
  }
}

// Returns true when the directory is unusable. This is a warning with kExitOk, not a failure: the
// message says the race figures are left out.
bool CCliSession::ReportUnusableRaceDirectory(Directory which) const {
  const CDirectory d = Describe(which);
  if (d.isDirectory) return false;
  if (d.path.empty())
    Fail(Subst(_("no %1 is set (%2): the race figures are not shown; give one with %3 DIR"),
               {d.what, d.from, d.optionName}),
         kExitOk);
  else
    Fail(Subst(_("the %1 '%2' is no directory (%3): the race figures are not shown"),
               {d.what, d.path, d.from}),
         kExitOk);
  return true;
}

int SelectHorse(CCliSession& session, int category, const CommonOptions& options,
                uint32_t* pos, const char* posOption, const char* nameOption) {
  // Equal means both given or neither given; either way the horse is not determined.
  if (options.pos.has_value() == options.name.has_value())
    return Fail(Subst(_("give the horse with either %1 N or %2 TEXT"), {posOption, nameOption}),
                kExitUsage);
  if (options.pos) {
    // Any number of digits: a multiple of 83 too large for a position is
    // past the end of every file, not a wrong number.
    const std::string& text = *options.pos;
    // Drops leading zeros, so "0083" becomes "83". For text of zeros only, or none, the search
    // returns npos; min turns that into the length, and the result is an empty string.
    const std::string digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
    // The order matters: Remainder must only see digits, so the check for other characters comes
    // before it.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        Remainder(digits, dbformat::kRecordSize) != 0)
      return Fail(Subst(_("%1: '%2' is not a record position (a multiple of 83)"),
                        {posOption, text}),
                  kExitUsage);
    // The text was not empty, so it consisted of zeros only.
    if (digits.empty())
      return Fail(Subst(_("%1: 0 is the position of record 1, which stands for the unknown "
                          "parents; a horse's position is 83 or more"),
                        {posOption}),
                  kExitUsage);
    long long value = 0;
    // The digits are known to be a multiple of 83, so only size can fail here. 4294967302 is 83 ×
    // 51746594 but above UINT32_MAX, and is reported as a missing record, not as a bad argument.
    if (!ParseNumber(digits, 0, UINT32_MAX, &value))
      return Fail(Subst(_("there is no record at position %1 of %2"),
                        {digits, dbformat::kRecordFile[category]}),
                  kExitFailed);
    *pos = static_cast<uint32_t>(value);
    // Whether the file reaches this position is not checked here; BuildHorsePedigree does that.
    return kExitOk;
  }
  std::vector<std::string> forms;
  if (options.name->empty() || !tools::ShownNameToStored(*options.name, &forms))
    return Fail(Subst(_("%1: '%2' is not a name that can be stored"), {nameOption, *options.name}),
                kExitUsage);
  // The name as the tools print it or as it is stored: each stored form it
  // can come from, until one is a horse's name.
  *pos = 0;
  // Zero can stand for "not found yet" because position 0 belongs to the record of the unknown
  // parents and is no horse's. The first stored form that matches wins.
  for (size_t i = 0; i < forms.size() && *pos == 0; ++i) {
    CCandidateVector candidates;
    *pos = session.Doc().FindHorse(static_cast<HorseCategory>(category), forms[i], candidates);
    // Without this check, an unusable directory would also be reported as a name that does not
    // exist.
    if (session.Notifier().m_bShown) return kExitFailed;  // wrong directory, already said
  }
  if (*pos == 0)
    return Fail(Subst(_("no %1 is named '%2'"), {CategoryNoun(category), *options.name}),
                kExitFailed);
  return kExitOk;
}

bool BuildHorsePedigree(CCliSession& session, int category, uint32_t pos, int generations) {
  CPedigreeDoc& doc = session.Doc();
  const PedigreeSubject subject{static_cast<HorseCategory>(category), pos};
  // HoldsRecord is false for two reasons: the file could not be used, which the notifier has
  // already printed, or the position holds no record, which must be said here.
  if (!doc.HoldsRecord(subject)) {
    if (session.Notifier().m_bShown) return false;  // the notifier has printed why
    Fail(Subst(_("there is no record at position %1 of %2"),
               {std::to_string(pos), dbformat::kRecordFile[category]}),
         kExitFailed);
    return false;
  }
  return session.OpenSubject(subject, generations);
}

void AddLineSireOption(CLI::App& command, std::vector<std::string>* lineSires) {
  // The positions are kept as text, so that ReadLines can check them and name the offending value
  // in its message.
  tools::Repeatable(command.add_option(
                        "--line-sire", *lineSires,
                        _("a line sire's record position in the stallion file, for each "
                          "ancestor's \"line\" in json (the nearest line sire up its male "
                          "line); may be given again (default: the line sires of the "
                          "settings, as 系統色の設定 keeps them)")))
      ->type_name("POS");
}

// The session's pedigree must be built before this call, since the lines are read for the
// ancestors in it. *byIndex is only changed on success.
int ReadLines(CCliSession& session, const std::vector<std::string>& lineSires,
              std::vector<std::optional<uint32_t>>* byIndex) {
  std::vector<uint32_t> positions = LinePositions(ReadLineSires(session.Doc().Profile()));
  // Positions given on the command line replace those of the settings; they are not added to them.
  if (!lineSires.empty()) positions.clear();
  for (const std::string& text : lineSires) {
    long long value = 0;
    // A number beyond UINT32_MAX is a bad argument here, whereas SelectHorse reports a horse's
    // position of that size as a missing record.
    if (!ParseNumber(text, 0, UINT32_MAX, &value) || value % dbformat::kRecordSize != 0)
      return Fail(Subst(_("%1: '%2' is not a record position (a multiple of 83)"),
                        {"--line-sire", text}),
                  kExitUsage);
    positions.push_back(uint32_t(value));
  }
  std::vector<int> lines;
  if (!session.Doc().ReadSireLines(session.Built(), positions, &lines)) return kExitFailed;
  byIndex->clear();
  for (int line : lines)
    byIndex->push_back(line == kNoLine ? std::nullopt : std::optional(positions[size_t(line)]));
  return kExitOk;
}

bool CCliSession::OpenSubject(const PedigreeSubject& subject, int generations) {
  return m_pDoc->OpenSubject(subject, generations);
}

const Pedigree& CCliSession::Built() const { return m_pDoc->Shown(); }

int SelectAndBuild(CCliSession& session, int category, const CommonOptions& options,
                   int generations) {
  uint32_t pos = 0;
  // The status of SelectHorse is passed on, so bad arguments stay distinct from a horse that was
  // not found; a pedigree that cannot be built is always kExitFailed.
  if (int status = SelectHorse(session, category, options, &pos); status != kExitOk)
    return status;
  return BuildHorsePedigree(session, category, pos, generations) ? kExitOk : kExitFailed;
}

}  // namespace zelkova::cli
