#include "common/locale_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <libintl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/program_folder.h"
#include "platform/utf8.h"

namespace zelkova::tools {
namespace {

std::string g_codeset = "UTF-8";
bool g_utf8 = true;
const char* g_domain = nullptr;
const char* g_program = "zelkova";

// How one conversion treats a character that the target lacks or the
// source does not hold: replaced by '?' (text for the terminal), or the
// whole conversion refused (text from it).
enum class Faults { kReplace, kRefuse };

// Converts `in` from `from` to `to`. With kReplace, an offending input
// character (a whole UTF-8 one) becomes '?'.
bool Convert(const char* to, const char* from, std::string_view in, Faults faults,
             std::string* out) {
  out->clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  bool clean = true;
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char buf[4096];
  while (inLeft > 0) {
    char* outPtr = buf;
    size_t outLeft = sizeof buf;
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out->append(buf, sizeof buf - outLeft);
    if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
    clean = false;
    if (faults == Faults::kRefuse) break;
    out->push_back('?');
    // Past the whole character, or the piece of one that is not well formed.
    const size_t n = DecodeUtf8(std::string_view(inPtr, inLeft)).bytes;
    inPtr += n;
    inLeft -= n;
  }
  char* outPtr = buf;
  size_t outLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out->append(buf, sizeof buf - outLeft);
  iconv_close(cd);
  return clean;
}

// Where the catalogues are: $ZELKOVA_LOCALE_DIR, else the program's
// ../share/locale.
std::string CatalogueFolder() {
  if (const char* dir = std::getenv("ZELKOVA_LOCALE_DIR"); dir && *dir) return dir;
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) return {};
  return (folder.parent_path() / "share" / "locale").string();
}

}  // namespace

void SetUpLocale(const char* domain) {
  g_program = domain;
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  g_codeset = codeset && *codeset ? codeset : "ANSI_X3.4-1968";
  // The C and POSIX locales say ASCII: the terminal is taken as UTF-8.
  g_utf8 = g_codeset == "UTF-8" || g_codeset == "utf8" || g_codeset == "ANSI_X3.4-1968" ||
           g_codeset == "ASCII";
  g_domain = domain;
  const std::string folder = CatalogueFolder();
  if (!folder.empty()) bindtextdomain(domain, folder.c_str());
  // Texts come out in UTF-8 and are converted with everything else.
  bind_textdomain_codeset(domain, "UTF-8");
}

const char* ProgramName() { return g_program; }

void PrintMessage(std::string_view utf8) {
  PrintErrorText(std::string(g_program) + ": " + std::string(utf8) + "\n");
}

void PrintErrorText(std::string_view utf8) {
  const std::string text = ToLocale(utf8);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

const std::string& LocaleCodeset() { return g_codeset; }
bool LocaleIsUtf8() { return g_utf8; }

std::string ToLocale(std::string_view utf8) {
  if (g_utf8) return std::string(utf8);
  std::string out;
  if (!Convert(g_codeset.c_str(), "UTF-8", utf8, Faults::kReplace, &out) && out.empty() &&
      !utf8.empty())
    return std::string(utf8);  // no converter for this codeset
  return out;
}

bool FromLocale(std::string_view text, std::string* utf8) {
  if (g_utf8) {
    *utf8 = std::string(text);
    return true;
  }
  return Convert("UTF-8", g_codeset.c_str(), text, Faults::kRefuse, utf8);
}

std::string ErrorText(int code) {
  char buf[256];
  const char* text = strerror_r(code, buf, sizeof buf);
  std::string utf8;
  if (!FromLocale(text, &utf8)) return "errno " + std::to_string(code);
  return utf8;
}

bool DecodeArguments(int argc, char** argv, const std::vector<std::string>& rawOptions,
                     std::vector<std::string>* utf8, std::string* bad) {
  utf8->clear();
  bool rawNext = false;
  bool optionsEnded = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    bool raw = i == 0 || rawNext;
    rawNext = false;
    if (!optionsEnded && !raw) {
      if (arg == "--") optionsEnded = true;
      for (const std::string& option : rawOptions) {
        if (arg == option) rawNext = true;
        if (arg.starts_with(option + "=")) raw = true;
      }
    }
    std::string text;
    if (raw) {
      text = arg;
    } else if (!FromLocale(arg, &text)) {
      *bad = arg;
      return false;
    }
    utf8->push_back(std::move(text));
  }
  return true;
}

std::string Subst(std::string_view format, std::initializer_list<std::string_view> arguments) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    const char next = i + 1 < format.size() ? format[i + 1] : '\0';
    if (format[i] == '%' && next == '%') {
      out += '%';
      ++i;
    } else if (format[i] == '%' && next >= '1' && next <= '9' &&
               size_t(next - '1') < arguments.size()) {
      out += *(arguments.begin() + (next - '1'));
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

const char* Translate(const char* message) {
  return g_domain ? dgettext(g_domain, message) : message;
}

}  // namespace zelkova::tools
