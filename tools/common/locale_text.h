// The locale of a tool's terminal: its codeset for the arguments and the
// text written, and the program's message catalogue.
//
// Everything a tool holds as text is UTF-8; text crosses into the locale's
// codeset only here, at the edges (arguments in, messages and text out).
// A UTF-8 locale, and the C and POSIX locales (plain ASCII, where UTF-8 is
// taken as the terminal's), need no conversion. Messages come from the
// catalogue DOMAIN.mo under $ZELKOVA_LOCALE_DIR or the program's
// ../share/locale (the install prefix, or the build tree, where the build
// puts the catalogues), found at run time: no path is built in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zelkova::tools {

// setlocale(LC_ALL, ""), the codeset, and the catalogue of `program`
// (its domain) with its texts in UTF-8. Called first thing by a tool.
void SetUpLocale(const char* program);

// The program's name as given to SetUpLocale ("zelkova-cli").
const char* ProgramName();

// Writes "PROGRAM: MESSAGE" and a line end to standard error, in the
// locale's codeset.
void PrintMessage(std::string_view utf8);

// Writes text to standard error as it stands, in the locale's codeset.
void PrintErrorText(std::string_view utf8);

// The locale's codeset as nl_langinfo names it ("UTF-8", "EUC-JP", ...),
// and whether text passes as it is (UTF-8, or the C/POSIX ASCII).
const std::string& LocaleCodeset();
bool LocaleIsUtf8();

// UTF-8 text in the locale's codeset; a character it has no form for
// becomes '?'.
std::string ToLocale(std::string_view utf8);

// Text in the locale's codeset as UTF-8. False when it is not valid there.
bool FromLocale(std::string_view text, std::string* utf8);

// The text of the system's message for errno `code`, in UTF-8.
std::string ErrorText(int code);

// The arguments of main in UTF-8: each decoded from the locale's codeset,
// except the values of `rawOptions` ("--settings FILE", "--out=FILE"),
// which name files and stay the bytes given. False with *bad set to the
// first argument that is not valid text of the codeset.
bool DecodeArguments(int argc, char** argv, const std::vector<std::string>& rawOptions,
                     std::vector<std::string>* utf8, std::string* bad);

// The catalogue's text of a message (the message itself without one).
const char* Translate(const char* message);

// `format` with %1 ... %9 replaced by the arguments (a translation may put
// them in another order); "%%" is a single '%'.
std::string Subst(std::string_view format, std::initializer_list<std::string_view> arguments);

}  // namespace zelkova::tools

// A message of the catalogue, and a text marked for it where it is defined
// (to be translated where it is used).
#define _(message) ::zelkova::tools::Translate(message)
#define N_(message) message
