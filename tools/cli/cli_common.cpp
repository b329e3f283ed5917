#include "cli_common.h"

#include <cerrno>
#include <cstdlib>

#include "database/candidate_sink.h"
#include "database/db_format.h"
#include "platform/codec.h"

namespace zelkova::cli {

namespace {

// The common options that take a value, and where each goes.
std::optional<std::string>* CommonValueSlot(CommonOptions& o, const std::string& name) {
  if (name == "--data-dir") return &o.dataDir;
  if (name == "--txt-dir") return &o.txtDir;
  if (name == "--seiseki-dir") return &o.seisekiDir;
  if (name == "--g1-dir") return &o.g1Dir;
  if (name == "--pos") return &o.pos;
  if (name == "--name") return &o.name;
  return nullptr;
}

const OptionSpec* FindSpec(const std::vector<OptionSpec>& extra, const std::string& name) {
  for (const OptionSpec& spec : extra)
    if (spec.name == name) return &spec;
  return nullptr;
}

// Converts a directory typed on the command line into the document's form.
bool ApplyDirectory(const std::optional<std::string>& utf8, std::string* target,
                    const char* option) {
  if (!utf8) return true;
  std::string sjis;
  if (!Utf8ToSjis(*utf8, &sjis)) {
    Fail(std::string(option) + ": '" + *utf8 + "' cannot be written in Shift-JIS", kExitUsage);
    return false;
  }
  *target = sjis;
  return true;
}

}  // namespace

bool ParseArgs(const Args& args, const std::vector<OptionSpec>& extra, ParsedArgs* out,
               std::string* error) {
  *out = ParsedArgs{};
  out->common.settingsPath = DefaultProfilePath();
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-' || arg == "-") {
      out->positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      out->common.help = true;
      continue;
    }
    if (arg == "--sjis") {
      out->common.sjis = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> inlineValue;
    if (size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const OptionSpec* spec = FindSpec(extra, name);
    std::optional<std::string>* slot = CommonValueSlot(out->common, name);
    bool takesValue = name == "--settings" || slot || (spec && spec->hasValue);
    if (!spec && !slot && name != "--settings") {
      *error = "unknown option '" + name + "'";
      return false;
    }
    if (!takesValue) {
      if (inlineValue) {
        *error = "option '" + name + "' takes no value";
        return false;
      }
      out->flags.insert(name);
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      *error = "option '" + name + "' needs a value";
      return false;
    }
    if (name == "--settings")
      out->common.settingsPath = value;
    else if (slot)
      *slot = value;
    else
      out->values[name] = value;
  }
  return true;
}

int ParseCommandLine(const Args& args, const std::vector<OptionSpec>& options, const char* usage,
                     size_t positional, const char* what, ParsedArgs* parsed, int* category) {
  std::string error;
  if (!ParseArgs(args, options, parsed, &error)) return Fail(error + "\n" + usage, kExitUsage);
  if (parsed->common.help) {
    std::fputs(usage, stdout);
    return kExitOk;
  }
  if (parsed->positional.size() != positional)
    return Fail(std::string("need ") + what + "\n" + usage, kExitUsage);
  if (!ParseCategory(parsed->positional[0], category))
    return Fail("'" + parsed->positional[0] +
                    "' is not a category (0/stallion, 1/broodmare, 2/training)",
                kExitUsage);
  return kContinue;
}

bool ParseCategory(const std::string& text, int* category) {
  static const char* const kNames[dbformat::kCategoryCount] = {"stallion", "broodmare",
                                                               "training"};
  for (int c = 0; c < dbformat::kCategoryCount; ++c) {
    if (text == std::to_string(c) || text == kNames[c]) {
      *category = c;
      return true;
    }
  }
  return false;
}

bool ParseNumber(const std::string& text, long long lo, long long hi, long long* value) {
  if (text.empty() || text.size() > 19) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (errno != 0 || v < lo || v > hi) return false;
  *value = v;
  return true;
}

const char* CategoryLabel(int category) {
  switch (category) {
    case 0: return "stallion";
    case 1: return "broodmare";
    case 2: return "training";
    default: return "?";
  }
}

int Fail(const std::string& utf8Message, int status) {
  std::fprintf(stderr, "zelkova-cli: %s\n", utf8Message.c_str());
  return status;
}

void Print(const std::string& sjis, bool rawSjis, std::FILE* out) {
  const std::string text = rawSjis ? sjis : SjisToUtf8(sjis);
  std::fwrite(text.data(), 1, text.size(), out);
}

int CStderrNotifier::MessageBox(const std::string& text, const std::string& caption,
                                unsigned type) {
  m_bShown = true;
  std::fprintf(stderr, "%s: %s\n", SjisToUtf8(caption).c_str(), SjisToUtf8(text).c_str());
  return (type & 0x000F) == MB_YESNO ? m_nYesNoAnswer : IDOK;
}

void CStderrNotifier::Beep() { ++m_nBeeps; }

CCliSession::CCliSession(const CommonOptions& options)
    : m_profile(options.settingsPath), m_bSjis(options.sjis) {
  if (m_profile.NotRegularFile())
    std::fprintf(stderr, "zelkova-cli: %s: not a regular file; the settings read as empty\n",
                 options.settingsPath.c_str());
  m_pDoc = std::make_unique<CPedigreeDoc>(m_profile, m_notifier);
  CPedigreeDoc& doc = *m_pDoc;
  m_strSaved[0] = doc.m_strDataDir;
  m_strSaved[1] = doc.m_strTxtDir;
  m_strSaved[2] = doc.m_strSeisekiDir;
  m_strSaved[3] = doc.m_strG1Dir;
  m_bOk = ApplyDirectory(options.dataDir, &doc.m_strDataDir, "--data-dir") &&
          ApplyDirectory(options.txtDir, &doc.m_strTxtDir, "--txt-dir") &&
          ApplyDirectory(options.seisekiDir, &doc.m_strSeisekiDir, "--seiseki-dir") &&
          ApplyDirectory(options.g1Dir, &doc.m_strG1Dir, "--g1-dir");
}

CCliSession::~CCliSession() {
  CPedigreeDoc& doc = *m_pDoc;
  doc.m_strDataDir = m_strSaved[0];
  doc.m_strTxtDir = m_strSaved[1];
  doc.m_strSeisekiDir = m_strSaved[2];
  doc.m_strG1Dir = m_strSaved[3];
  m_pDoc.reset();
}

int SelectHorse(CCliSession& session, int category, const CommonOptions& options,
                uint32_t* pos) {
  if (options.pos.has_value() == options.name.has_value())
    return Fail("give the horse with either --pos N or --name TEXT", kExitUsage);
  if (options.pos) {
    long long value = 0;
    if (!ParseNumber(*options.pos, 0, UINT32_MAX, &value) || value % dbformat::kRecordSize != 0)
      return Fail("--pos: '" + *options.pos + "' is not a record position (a multiple of 83)",
                  kExitUsage);
    *pos = static_cast<uint32_t>(value);
    return kExitOk;
  }
  std::string sjis;
  if (options.name->empty() || !Utf8ToSjis(*options.name, &sjis))
    return Fail("--name: '" + *options.name + "' is not a name that can be stored", kExitUsage);
  CCandidateVector candidates;
  *pos = session.Doc().FindHorse(category, sjis, candidates);
  if (session.Notifier().m_bShown) return kExitFailed;  // wrong directory, already said
  if (*pos == 0)
    return Fail("no " + std::string(CategoryLabel(category)) + " is named '" + *options.name +
                    "'",
                kExitFailed);
  return kExitOk;
}

bool BuildHorsePedigree(CCliSession& session, int category, uint32_t pos, int generations) {
  CPedigreeDoc& doc = session.Doc();
  const PedigreeSubject subject{static_cast<HorseCategory>(category), pos};
  if (!doc.HoldsRecord(subject)) {
    if (session.Notifier().m_bShown) return false;  // the notifier has printed why
    Fail("there is no record at position " + std::to_string(pos) + " of " +
             dbformat::kRecordFile[category],
         kExitFailed);
    return false;
  }
  return doc.OpenSubject(subject, generations);
}

int SelectAndBuild(CCliSession& session, int category, const CommonOptions& options,
                   int generations) {
  uint32_t pos = 0;
  if (int status = SelectHorse(session, category, options, &pos); status != kExitOk)
    return status;
  return BuildHorsePedigree(session, category, pos, generations) ? kExitOk : kExitFailed;
}

}  // namespace zelkova::cli
