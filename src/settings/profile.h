// The settings file: an INI file of sections and "key=value" lines, read
// and written one key at a time (the text model is settings/ini_text.h).
//
// - Section and key names compare case-insensitively (ASCII).
// - GetProfileString returns at most 259 bytes of a stored value.
// - A write creates the section and key when missing and keeps every other
//   line of the file (comments, unknown keys, blank lines) as it was.
// - A write replaces the file atomically (temporary file, then rename) under
//   the lock of the file's directory, so a crash, a kill or a second running
//   copy never leaves a half-written or lost file, nor a temporary one
//   (platform/atomic_file.h). A temporary file that has a name is named
//   ".ZELKOVA.INI.tmp-XXXXXX" (after the settings file's own name); a
//   writer holding the lock removes any it finds, left where the file
//   system has no unnamed files by a writer that was killed. No lock file
//   is made.
// - A settings file that is a symlink to a regular file is written by
//   replacing the file it names; the symlink stays.
// - Only a regular file is read or written: anything else at the path (a
//   FIFO, a device, a directory) reads as a missing file does, and a write
//   through it fails.
// - Nothing is cached: every read sees the last write.
// Values, sections and keys are byte strings (Shift-JIS in practice).
#pragma once

#include <string>
#include <vector>

namespace zelkova {

// One key of a write of several keys at once.
struct ProfileEntry {
  std::string section;
  std::string key;
  std::string value;
};

class CProfile {
 public:
  // kReadOnly: every write changes nothing and returns false, for a
  // program that only reads the settings.
  enum class Access { kReadWrite, kReadOnly };

  // `path` is the settings file (a file-system path). The file and its
  // directory need not exist; the first write creates them.
  explicit CProfile(std::string path, Access access = Access::kReadWrite);

  // The stored text, or `def` when the file, section or key is missing;
  // cut to its first 259 bytes.
  std::string GetProfileString(const std::string& section, const std::string& key,
                               const std::string& def) const;
  // The stored number, or `def` when the key is missing. A value that does
  // not begin with a number reads as 0; the result is truncated to 16 bits
  // (signed).
  int GetProfileInt(const std::string& section, const std::string& key, int def) const;
  // Stores the text; false when the file could not be written.
  bool WriteProfileString(const std::string& section, const std::string& key,
                          const std::string& value);
  // Stores the number as "%d".
  bool WriteProfileInt(const std::string& section, const std::string& key, int value);
  // Stores every entry in one replacement of the file: a reader, or a
  // writer killed on the way, finds either none of them written or all.
  // Nothing is written when one of them cannot be stored.
  bool WriteProfileStrings(const std::vector<ProfileEntry>& entries);

  const std::string& Path() const { return m_strPath; }

  // True when something other than a regular file (a FIFO, a device, a
  // directory) stands at the path, so the settings read as missing; the
  // tools say so.
  bool NotRegularFile() const;

 private:
  std::string m_strPath;
  Access m_access;
};

// $XDG_CONFIG_HOME/zelkova/ZELKOVA.INI, or ~/.config/zelkova/ZELKOVA.INI.
std::string DefaultProfilePath();

}  // namespace zelkova
