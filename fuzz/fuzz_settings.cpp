// The settings file from one input, read and written one key at a time.
// Input: the file, then a section, a key and a value to read and write.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "settings/profile.h"

using namespace zelkova;

namespace {

constexpr size_t kParts = 4;
constexpr size_t kMaxValue = 259;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Names and values that a line of the file can hold unambiguously: no line
// end, no zero byte, no blank at either end (reads trim them), no "=" in a
// key, no "]" in a section, not beginning like a comment or a section.
bool IsPlainText(const std::string& s, bool allowEmpty) {
  if (s.empty()) return allowEmpty;
  for (unsigned char c : s)
    if (c == '\r' || c == '\n' || c == '\0' || c == 0x1A) return false;
  return !std::isspace((unsigned char)s.front()) && !std::isspace((unsigned char)s.back());
}
bool IsPlainName(const std::string& s, char forbidden) {
  return IsPlainText(s, false) && s.find(forbidden) == std::string::npos &&
         s.front() != ';' && s.front() != '[';
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchDir() + "/ZELKOVA.INI";
  std::vector<std::string_view> parts = fuzz::SplitParts(data, size, kParts);
  fuzz::WriteFile(path, parts[0]);
  const std::string section(parts[1]), key(parts[2]), value(parts[3]);

  CProfile profile(path);
  Check(profile.GetProfileString(section, key, "").size() <= kMaxValue);
  (void)profile.GetProfileInt(section, key, 7);
  const std::string dirBefore = profile.GetProfileString("Environ.", "Dir", "-");
  const int modeBefore = profile.GetProfileInt("Window Info.", "mode", 1);

  if (!profile.WriteProfileString(section, key, value)) return 0;
  if (!IsPlainName(section, ']') || !IsPlainName(key, '=') || !IsPlainText(value, true)) return 0;
  // A plain value reads back as written, cut to 259 bytes; the other keys
  // keep their values.
  Check(profile.GetProfileString(section, key, "-") == value.substr(0, kMaxValue));
  if (!SameName(section, "Environ.") || !SameName(key, "Dir"))
    Check(profile.GetProfileString("Environ.", "Dir", "-") == dirBefore);
  if (!SameName(section, "Window Info.") || !SameName(key, "mode"))
    Check(profile.GetProfileInt("Window Info.", "mode", 1) == modeBefore);

  Check(profile.WriteProfileInt(section, key, -1234));
  Check(profile.GetProfileInt(section, key, 0) == -1234);
  return 0;
}
