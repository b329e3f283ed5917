#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>

namespace zelkova {
namespace {

constexpr size_t kRandomChars = 6;  // the "XXXXXX" of mkostemp
// A lock file removed between opening and locking it is opened again; this
// many rounds lost to other writers in a row means something else is wrong.
constexpr int kLockAttempts = 1000;

// Closes a descriptor on every way out.
class CFd {
 public:
  explicit CFd(int fd) : m_fd(fd) {}
  ~CFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  CFd(const CFd&) = delete;
  CFd& operator=(const CFd&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

// Nothing at the path, or a part of the way that is not a directory.
bool Missing(int error) { return error == ENOENT || error == ENOTDIR; }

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

// Makes a rename in `dir` durable.
void SyncDirectory(const std::string& dir) {
  CFd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.Get() >= 0) ::fsync(dirFd.Get());
}

struct CloseDir {
  void operator()(DIR* d) const { ::closedir(d); }
};

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FileRead ReadWholeFile(const std::string& path, size_t maxBytes, std::string* bytes,
                       mode_t* mode) {
  bytes->clear();
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  CFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) return Missing(errno) ? FileRead::kMissing : FileRead::kFailed;
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) return FileRead::kFailed;
  if (!S_ISREG(st.st_mode)) return FileRead::kNotRegular;
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return FileRead::kTooLarge;
  *mode = st.st_mode & 07777;
  char buf[8192];
  for (;;) {
    ssize_t r = ::read(fd.Get(), buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      bytes->clear();
      return FileRead::kFailed;
    }
    if (r == 0) return FileRead::kOk;
    bytes->append(buf, static_cast<size_t>(r));
    if (bytes->size() > maxBytes) {  // grew while being read
      bytes->clear();
      return FileRead::kTooLarge;
    }
  }
}

FileRead ProbeFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return Missing(errno) ? FileRead::kMissing : FileRead::kFailed;
  return S_ISREG(st.st_mode) ? FileRead::kOk : FileRead::kNotRegular;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

bool ResolveReplaceTarget(const std::string& path, std::string* target) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    *target = path;  // a new file
    return true;
  }
  if (S_ISREG(st.st_mode)) {
    *target = path;
    return true;
  }
  if (!S_ISLNK(st.st_mode)) return false;
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real || !IsRegularFile(real.get())) return false;
  *target = real.get();
  return true;
}

namespace {

// A temporary name in `dir`: `tempPrefix` and six random characters.
std::string TempName(const std::string& dir, const std::string& tempPrefix) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
  std::string name = dir + "/" + tempPrefix;
  for (size_t k = 0; k < kRandomChars; ++k) name += kChars[pick(random)];
  return name;
}

// True when `path` names the file open as `fd`.
bool NamesFile(const std::string& path, int fd) {
  struct stat named, open;
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Links the unnamed file `fd` under a temporary name and renames that over
// `target`. Both steps run in a child process of their own, which a kill
// of this process does not reach: the target is then replaced and the
// temporary name gone all the same. The child shares this process's
// memory (vfork) and makes no call but the four below; it holds the
// writers' lock as long as this process does, through the descriptor it
// shares. False when the file could not be put in place.
bool CommitUnnamed(int fd, const std::string& dir, const std::string& tempPrefix,
                   const std::string& target) {
  char linkFrom[32];
  std::snprintf(linkFrom, sizeof linkFrom, "/proc/self/fd/%d", fd);
  constexpr int kNameTaken = 2;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string tmp = TempName(dir, tempPrefix);
    const char* tmpPath = tmp.c_str();
    const char* targetPath = target.c_str();
    const pid_t pid = ::vfork();
    if (pid == 0) {
      if (::linkat(AT_FDCWD, linkFrom, AT_FDCWD, tmpPath, AT_SYMLINK_FOLLOW) != 0)
        ::_exit(errno == EEXIST ? kNameTaken : 1);
      if (::rename(tmpPath, targetPath) != 0) {
        ::unlink(tmpPath);
        ::_exit(1);
      }
      ::_exit(0);
    }
    if (pid < 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The file in place tells, whatever became of the child's status.
    if (NamesFile(target, fd)) return true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != kNameTaken) return false;
  }
  return false;
}

// The replacement through a named temporary file, where the file system
// has no unnamed files: a kill between its creation and the rename leaves
// it behind, for the next writer to remove.
bool ReplaceThroughNamedFile(const std::string& target, const std::string& bytes, mode_t mode,
                             const std::string& tempPrefix) {
  const std::string dir = DirectoryOf(target);
  std::string tmp = dir + "/" + tempPrefix + std::string(kRandomChars, 'X');
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);  // O_CREAT | O_EXCL
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  SyncDirectory(dir);
  return true;
}

}  // namespace

bool ReplaceFileAtomically(const std::string& target, const std::string& bytes, mode_t mode,
                           const std::string& tempPrefix) {
  const std::string dir = DirectoryOf(target);
  // An unnamed file has no name to leave behind until it is put in place.
  CFd fd(::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (fd.Get() < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
      return ReplaceThroughNamedFile(target, bytes, mode, tempPrefix);
    return false;
  }
  if (!WriteAll(fd.Get(), bytes) || ::fchmod(fd.Get(), mode) != 0 || ::fsync(fd.Get()) != 0)
    return false;
  if (!CommitUnnamed(fd.Get(), dir, tempPrefix, target)) return false;
  SyncDirectory(dir);
  return true;
}

void RemoveTempFiles(const std::string& dir, const std::string& tempPrefix) {
  std::unique_ptr<DIR, CloseDir> d(::opendir(dir.c_str()));
  if (!d) return;
  while (const dirent* entry = ::readdir(d.get())) {
    const std::string name = entry->d_name;
    if (name.size() == tempPrefix.size() + kRandomChars &&
        name.compare(0, tempPrefix.size(), tempPrefix) == 0)
      ::unlinkat(::dirfd(d.get()), name.c_str(), 0);  // never a directory
  }
}

CDirectoryLock::CDirectoryLock(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int r;
  while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (r != 0) {
    ::close(fd);
    return;
  }
  m_fd = fd;
}

CDirectoryLock::~CDirectoryLock() {
  if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
}

CFileLock::CFileLock(std::string path) : m_strPath(std::move(path)) {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    // O_NOFOLLOW: a symlink at the lock's name never makes a file elsewhere.
    int fd = ::open(m_strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    int r;
    while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // The holder before us may have removed the file we locked: the lock is
    // ours only if the file at the path is still the one we hold.
    struct stat held, now;
    if (r == 0 && ::fstat(fd, &held) == 0 && ::lstat(m_strPath.c_str(), &now) == 0 &&
        held.st_dev == now.st_dev && held.st_ino == now.st_ino) {
      m_fd = fd;
      return;
    }
    ::close(fd);
    if (r != 0) return;
  }
}

CFileLock::~CFileLock() {
  if (m_fd < 0) return;
  // Removed while still locked, so that a waiter on this file sees it gone.
  ::unlink(m_strPath.c_str());
  ::close(m_fd);  // closing releases the lock
}

}  // namespace zelkova
