#include "settings/profile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "settings/ini_text.h"

namespace zelkova {
namespace {

// A value is handed over as a C string in a 260-byte buffer: 259 bytes and
// the terminating NUL.
constexpr size_t kMaxValue = 259;
// A settings file is a few hundred bytes; anything far larger is not ours.
// Reads then give the defaults and writes refuse rather than rewrite it.
constexpr size_t kMaxFileSize = 16 * 1024 * 1024;

// ".ZELKOVA.INI.tmp-": hidden, and a name no user file would have.
std::string TempPrefix(const std::string& target) {
  std::string prefix(1, '.');
  prefix += BaseNameOf(target);
  prefix += ".tmp-";
  return prefix;
}

// The stored value of the key (trimmed, not yet cut), or nothing when the
// file, the section or the key is missing or the file cannot be read.
std::optional<std::string> LookUp(const std::string& path, const std::string& section,
                                  const std::string& key) {
  std::string bytes;
  mode_t mode = 0;
  if (ReadWholeFile(path, kMaxFileSize, &bytes, &mode) != FileRead::kOk) return std::nullopt;
  return ini::FindValue(ini::SplitLines(bytes), section, key);
}

// Sets the keys in the file `target` while the caller holds the lock. A
// file that cannot be read whole is never replaced.
bool SetInFile(const std::string& target, const std::vector<ProfileEntry>& entries) {
  std::string bytes;
  mode_t mode = 0644;
  const FileRead read = ReadWholeFile(target, kMaxFileSize, &bytes, &mode);
  if (read != FileRead::kOk && read != FileRead::kMissing) return false;
  std::vector<ini::Line> lines = ini::SplitLines(bytes);
  for (const ProfileEntry& e : entries) ini::SetValue(&lines, e.section, e.key, e.value);
  const std::string out = ini::JoinLines(lines);
  if (read == FileRead::kOk && out == bytes) return true;
  return ReplaceFileAtomically(target, out, mode, TempPrefix(target));
}

}  // namespace

CProfile::CProfile(std::string path, Access access)
    : m_strPath(std::move(path)), m_access(access) {}

std::string CProfile::GetProfileString(const std::string& section, const std::string& key,
                                       const std::string& def) const {
  std::string result = LookUp(m_strPath, section, key).value_or(def);
  // The value is handed over as a C string in a 260-byte buffer.
  size_t nul = result.find('\0');
  if (nul != std::string::npos) result.resize(nul);
  if (result.size() > kMaxValue) result.resize(kMaxValue);
  return result;
}

int CProfile::GetProfileInt(const std::string& section, const std::string& key, int def) const {
  std::optional<std::string> value = LookUp(m_strPath, section, key);
  if (!value) return def;
  // Only the first 259 bytes reach the number parser.
  if (value->size() > kMaxValue) value->resize(kMaxValue);
  // An optional sign, then decimal digits up to the first other character;
  // no digits reads as 0. The result is a 16-bit signed number.
  std::string_view s = ini::Trim(*value);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  uint32_t n = 0;  // wraps; only the low 16 bits are kept
  for (char c : s) {
    if (c < '0' || c > '9') break;
    n = n * 10u + static_cast<uint32_t>(c - '0');
  }
  if (negative) n = 0u - n;
  return static_cast<int16_t>(static_cast<uint16_t>(n & 0xFFFFu));
}

bool CProfile::WriteProfileString(const std::string& section, const std::string& key,
                                  const std::string& value) {
  return WriteProfileStrings({{section, key, value}});
}

bool CProfile::WriteProfileStrings(const std::vector<ProfileEntry>& entries) {
  if (m_access == Access::kReadOnly) return false;
  for (const ProfileEntry& e : entries)
    if (!ini::StorableNames(e.section, e.key) || !ini::StorableValue(e.value)) return false;
  std::string target;
  if (!MakeDirectories(DirectoryOf(m_strPath)) || !ResolveReplaceTarget(m_strPath, &target))
    return false;
  CDirectoryLock lock(DirectoryOf(target));
  if (!lock.Locked()) return false;
  // Every writer holds the lock while its temporary file exists: any one
  // found now was left by a writer that was killed.
  RemoveTempFiles(DirectoryOf(target), TempPrefix(target));
  return SetInFile(target, entries);
}

bool CProfile::NotRegularFile() const { return ProbeFile(m_strPath) == FileRead::kNotRegular; }

bool CProfile::WriteProfileInt(const std::string& section, const std::string& key, int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  return WriteProfileString(section, key, buf);
}

std::string DefaultProfilePath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // Relative values of XDG_CONFIG_HOME are to be ignored.
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
      base = home;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
      base = pw->pw_dir;
    }
    base += "/.config";
  }
  return base + "/zelkova/ZELKOVA.INI";
}

}  // namespace zelkova
