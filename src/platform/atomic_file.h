// Whole small files read from outside and replaced atomically: the
// settings file and the builder's sources.
//
// - A read opens without waiting (O_NONBLOCK) and reads only a regular
//   file: a FIFO, device or directory standing at the path is reported as
//   such and never read, so it can neither hang nor feed endless bytes.
// - A replacement writes a temporary file beside the target, flushes it to
//   disk and renames it over the target, so the file is always either the
//   old or the new one. The temporary file is unnamed (O_TMPFILE) until a
//   helper process, which a kill of the writer does not stop, links it
//   under a temporary name and renames it over the target: a writer killed
//   at any moment leaves no temporary file. Where the file system has no
//   unnamed files it is created exclusively (O_EXCL) under a name the
//   caller chooses to be distinctive, and the next writer removes one that
//   a killed writer left.
// - A lock excludes a second writer: the lock of the target's directory
//   (CDirectoryLock), which leaves no file behind, or a lock file
//   (CFileLock), removed when released.
// Paths are file-system paths (UTF-8).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace zelkova {

enum class FileRead {
  kOk,          // a regular file, read whole
  kMissing,     // nothing at the path (or a directory on the way is missing)
  kNotRegular,  // a FIFO, device, socket or directory: not read
  kTooLarge,    // a regular file longer than the limit: not read
  kFailed,      // no access or a failed read
};

// Reads the whole file at `path` into *bytes (cleared first) when it is a
// regular file of at most `maxBytes` bytes; *mode gets its permission bits.
FileRead ReadWholeFile(const std::string& path, size_t maxBytes, std::string* bytes,
                       mode_t* mode);

// What stands at `path` as a read would find it (symlinks followed), without
// opening a regular file's contents: kOk, kMissing, kNotRegular or kFailed.
FileRead ProbeFile(const std::string& path);

// "dir" of "dir/name"; "." for a bare name, "/" for "/name".
std::string DirectoryOf(const std::string& path);
// "name" of "dir/name".
std::string BaseNameOf(const std::string& path);

// Creates `dir` and its missing parents (0755); true when it is a directory.
bool MakeDirectories(const std::string& dir);

// The file a replacement of `path` writes: `path` itself when nothing or a
// regular file stands there, or the regular file a symlink at `path` names
// (so the symlink stays). False when something else stands there: a
// directory, FIFO, device, or a symlink that names no regular file.
bool ResolveReplaceTarget(const std::string& path, std::string* target);

// Replaces the regular file `target` (or creates it) with `bytes`, atomically,
// with permission bits `mode`. The temporary file is `tempPrefix` + six
// random characters in the target's directory while it has a name, and is
// gone afterwards whether the replacement worked or not, or the writer was
// killed.
bool ReplaceFileAtomically(const std::string& target, const std::string& bytes, mode_t mode,
                           const std::string& tempPrefix);

// Removes every entry of `dir` whose name is `tempPrefix` followed by six
// characters, as ReplaceFileAtomically makes them; other names are never
// touched. Only safe while holding the lock that every writer holds.
void RemoveTempFiles(const std::string& dir, const std::string& tempPrefix);

// An exclusive lock of the directory `dir` (flock on the directory itself)
// held for the object's lifetime; no file is made for it. A helper process
// of ReplaceFileAtomically holds it with its writer.
class CDirectoryLock {
 public:
  explicit CDirectoryLock(const std::string& dir);
  ~CDirectoryLock();
  CDirectoryLock(const CDirectoryLock&) = delete;
  CDirectoryLock& operator=(const CDirectoryLock&) = delete;
  bool Locked() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

// An exclusive lock held for the object's lifetime through the lock file
// `path` (created when missing). Releasing it removes the file; a waiter
// that gets the lock of a file removed meanwhile tries again with the new one,
// so two holders never overlap.
class CFileLock {
 public:
  explicit CFileLock(std::string path);
  ~CFileLock();
  CFileLock(const CFileLock&) = delete;
  CFileLock& operator=(const CFileLock&) = delete;
  bool Locked() const { return m_fd >= 0; }

 private:
  std::string m_strPath;
  int m_fd = -1;
};

}  // namespace zelkova
