#include "settings/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace zelkova {
namespace {

// GetPrivateProfileString is called with a 260-byte buffer: 259 bytes and
// the terminating NUL.
constexpr size_t kMaxValue = 259;
// A settings file is a few hundred bytes; anything far larger is not ours.
// Reads then give the defaults and writes refuse rather than rewrite it.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

// One line of the file: its text and its line end ("\r\n", "\n" or "" for
// a last line without one), kept apart so a rewrite can keep both.
struct Line {
  std::string text;
  std::string end;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::vector<Line> SplitLines(const std::string& bytes) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    if (nl == std::string::npos) {
      lines.push_back({bytes.substr(pos), ""});
      break;
    }
    size_t textEnd = (nl > pos && bytes[nl - 1] == '\r') ? nl - 1 : nl;
    lines.push_back({bytes.substr(pos, textEnd - pos), bytes.substr(textEnd, nl + 1 - textEnd)});
    pos = nl + 1;
  }
  return lines;
}

// A section header "[name]" gives true and the trimmed name.
bool ParseSection(const std::string& text, std::string_view* name) {
  std::string_view t = Trim(text);
  if (t.empty() || t.front() != '[') return false;
  size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  *name = Trim(t.substr(1, close - 1));
  return true;
}

// A key line "key=value" gives true, the trimmed key and the trimmed value.
// Comment lines (";") and lines without "=" are not keys.
bool ParseKey(const std::string& text, std::string_view* key, std::string_view* value) {
  std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';') return false;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return true;
}

// Where a key stands in the file: the line of the key (or npos), the header
// line of the first section of that name (or npos), and the last line of that
// section that holds a key or its header, after which a new key goes.
struct KeyPlace {
  size_t keyLine = std::string::npos;
  size_t sectionLine = std::string::npos;
  size_t insertAfter = std::string::npos;
};

// The first matching key wins, searched through every section of the name
// in file order; a new key goes at the end of the first such section.
KeyPlace FindKey(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  KeyPlace place;
  bool inSection = false;
  bool inFirst = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view name;
    if (ParseSection(lines[i].text, &name)) {
      inSection = EqualNoCase(name, section);
      inFirst = inSection && place.sectionLine == std::string::npos;
      if (inFirst) {
        place.sectionLine = i;
        place.insertAfter = i;
      }
      continue;
    }
    if (!inSection) continue;
    std::string_view k, v;
    if (!ParseKey(lines[i].text, &k, &v)) continue;
    if (inFirst) place.insertAfter = i;
    if (EqualNoCase(k, key)) {
      place.keyLine = i;
      return place;
    }
  }
  return place;
}

// Reads the whole file. A missing file is empty and fine; any other failure
// gives false so that a write never replaces a file it could not read.
bool ReadWholeFile(const std::string& path, std::string* bytes, bool* exists, mode_t* mode) {
  bytes->clear();
  *exists = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
    ::close(fd);
    return false;
  }
  *exists = true;
  *mode = st.st_mode & 07777;
  char buf[8192];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (r == 0) break;
    bytes->append(buf, static_cast<size_t>(r));
    if (bytes->size() > static_cast<size_t>(kMaxFileSize)) {
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// mkdir -p.
bool MakeDirectories(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    std::string part = dir.substr(0, pos);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`, so the file is always either the old or the new one.
bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode) {
  std::string tmp = path + ".XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

// Holds an exclusive flock on "<path>.lock" for its lifetime, so that the
// read-modify-write of two running copies never interleave.
class CLockFile {
 public:
  explicit CLockFile(const std::string& path) {
    m_fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) return;
    while (::flock(m_fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(m_fd);
        m_fd = -1;
        return;
      }
    }
  }
  ~CLockFile() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
  }
  CLockFile(const CLockFile&) = delete;
  CLockFile& operator=(const CLockFile&) = delete;
  bool Locked() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

// A name or value that could not be read back as written is refused.
bool StorableName(std::string_view s) {
  if (Trim(s).empty()) return false;
  return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool StorableValue(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The stored value of the key (trimmed, not yet cut), or false when the
// file, the section or the key is missing or the file cannot be read.
bool LookUp(const std::string& path, const std::string& section, const std::string& key,
            std::string* value) {
  std::string bytes;
  bool exists = false;
  mode_t mode = 0;
  if (!ReadWholeFile(path, &bytes, &exists, &mode) || !exists) return false;
  std::vector<Line> lines = SplitLines(bytes);
  KeyPlace place = FindKey(lines, Trim(section), Trim(key));
  if (place.keyLine == std::string::npos) return false;
  std::string_view k, v;
  ParseKey(lines[place.keyLine].text, &k, &v);
  value->assign(v);
  return true;
}

}  // namespace

CProfile::CProfile(std::string path) : m_strPath(std::move(path)) {}

std::string CProfile::GetProfileString(const std::string& section, const std::string& key,
                                       const std::string& def) const {
  std::string result;
  if (!LookUp(m_strPath, section, key, &result)) result = def;
  // The value is handed over as a C string in a 260-byte buffer.
  size_t nul = result.find('\0');
  if (nul != std::string::npos) result.resize(nul);
  if (result.size() > kMaxValue) result.resize(kMaxValue);
  return result;
}

int CProfile::GetProfileInt(const std::string& section, const std::string& key, int def) const {
  std::string value;
  if (!LookUp(m_strPath, section, key, &value)) return def;
  // Only the first 259 bytes reach the number parser, as on Windows.
  if (value.size() > kMaxValue) value.resize(kMaxValue);
  // Windows: optional sign, then decimal digits up to the first other
  // character; no digits reads as 0. The result is a 16-bit signed number.
  std::string_view s = Trim(value);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  uint32_t n = 0;  // wraps like the 16-bit original
  for (char c : s) {
    if (c < '0' || c > '9') break;
    n = n * 10u + static_cast<uint32_t>(c - '0');
  }
  if (negative) n = 0u - n;
  return static_cast<int16_t>(static_cast<uint16_t>(n & 0xFFFFu));
}

bool CProfile::WriteProfileString(const std::string& section, const std::string& key,
                                  const std::string& value) {
  if (!StorableName(section) || !StorableName(key) || !StorableValue(value)) return false;
  std::string_view sec = Trim(section);
  std::string_view k = Trim(key);
  // "]" ends a section name and "=" ends a key: such names could not be read back.
  if (sec.find(']') != std::string_view::npos || k.find('=') != std::string_view::npos ||
      k.front() == ';' || k.front() == '[') {
    return false;
  }
  if (!MakeDirectories(DirectoryOf(m_strPath))) return false;
  CLockFile lock(m_strPath);
  if (!lock.Locked()) return false;

  std::string bytes;
  bool exists = false;
  mode_t mode = 0644;
  if (!ReadWholeFile(m_strPath, &bytes, &exists, &mode)) return false;
  std::vector<Line> lines = SplitLines(bytes);
  KeyPlace place = FindKey(lines, sec, k);
  std::string entry = std::string(k) + "=" + value;

  if (place.keyLine != std::string::npos) {
    // Keep the key as it is spelled in the file, and its line end.
    std::string_view oldKey, oldValue;
    ParseKey(lines[place.keyLine].text, &oldKey, &oldValue);
    lines[place.keyLine].text = std::string(oldKey) + "=" + value;
  } else {
    // The line before a new one must end.
    auto terminate = [&lines](size_t i) {
      if (lines[i].end.empty()) lines[i].end = "\r\n";
    };
    if (place.sectionLine != std::string::npos) {
      terminate(place.insertAfter);
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.insertAfter) + 1,
                   Line{entry, "\r\n"});
    } else {
      if (!lines.empty()) terminate(lines.size() - 1);
      lines.push_back(Line{"[" + std::string(sec) + "]", "\r\n"});
      lines.push_back(Line{entry, "\r\n"});
    }
  }

  std::string out;
  out.reserve(bytes.size() + entry.size() + section.size() + 8);
  for (const Line& line : lines) out += line.text + line.end;
  if (exists && out == bytes) return true;
  return ReplaceFile(m_strPath, out, mode);
}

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
