#include "platform/binary_file.h"

#include "platform/paths.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace zelkova {
namespace {

// Reads from the mapping run under a guard: when the file shrinks while it
// is mapped, touching a page past its new end raises SIGBUS, and the guard
// turns that into a failed read instead of a crash.
thread_local sigjmp_buf* volatile t_pGuard = nullptr;
struct sigaction g_previousSigbus;

void OnSigbus(int sig, siginfo_t* info, void* context) {
  if (sigjmp_buf* guard = t_pGuard) {
    t_pGuard = nullptr;
    siglongjmp(*guard, 1);
  }
  // Not a guarded read: hand the signal to whoever handled it before us.
  if (g_previousSigbus.sa_flags & SA_SIGINFO) {
    if (g_previousSigbus.sa_sigaction) return g_previousSigbus.sa_sigaction(sig, info, context);
  } else if (g_previousSigbus.sa_handler != SIG_DFL && g_previousSigbus.sa_handler != SIG_IGN) {
    return g_previousSigbus.sa_handler(sig);
  }
  ::signal(SIGBUS, SIG_DFL);  // the faulting access runs again and ends the program
}

void InstallSigbusGuard() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = OnSigbus;
    // SA_NODEFER keeps SIGBUS unblocked while the handler runs, so the jump
    // out of it needs no signal-mask system call on the way in.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previousSigbus);
  });
}

bool GuardedCopy(void* dst, const void* src, size_t n) {
  sigjmp_buf guard;
  if (sigsetjmp(guard, 0) != 0) return false;
  // The fences keep the copy between the two stores, where the handler
  // can see the guard.
  t_pGuard = &guard;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(dst, src, n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  t_pGuard = nullptr;
  return true;
}

}  // namespace

CBinaryFile::~CBinaryFile() { Close(); }

bool CBinaryFile::Open(const std::string& path) {
  Close();
  // O_NONBLOCK: opening a FIFO or device that stands where a data file
  // should be must not wait; such files are refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_nReads = 0;
  return true;
}

bool CBinaryFile::OpenInDirectory(const std::string& dir, const std::string& name) {
  for (const std::string& path : ReadPathCandidates(dir, name))
    if (Open(path)) return true;
  return false;
}

void CBinaryFile::MapWhole() const {
  // Map the file for the rest of this open: a read is then a copy, not a
  // system call. The pages it touches are the file's own (shared, clean)
  // and go with the mapping at Close. A file whose mapping fails goes on
  // with pread.
  struct stat st;
  if (::fstat(m_fd, &st) != 0 || st.st_size <= 0) return;
  InstallSigbusGuard();
  void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, m_fd, 0);
  if (map == MAP_FAILED) return;
  m_pMap = static_cast<const unsigned char*>(map);
  m_nMapSize = static_cast<size_t>(st.st_size);
}

void CBinaryFile::Close() {
  if (m_pMap) {
    ::munmap(const_cast<unsigned char*>(m_pMap), m_nMapSize);
    m_pMap = nullptr;
    m_nMapSize = 0;
  }
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

size_t CBinaryFile::ReadAt(uint64_t offset, void* buf, size_t n) const {
  if (m_fd < 0) return 0;
  // A few reads (a pedigree build) are cheapest as preads; a long walk
  // (a lookup) maps the file once it has made many small ones. A block
  // read (a scan of the whole file) copies as cheaply with pread, and
  // through a mapping would first fault in every page.
  if (!m_pMap && n < kBlockRead && ++m_nReads == kMapAfterReads) MapWhole();
  size_t done = 0;
  char* p = static_cast<char*>(buf);
  if (m_pMap && offset < m_nMapSize) {
    done = n < m_nMapSize - offset ? n : m_nMapSize - static_cast<size_t>(offset);
    if (!GuardedCopy(p, m_pMap + offset, done)) return 0;  // the file shrank
  }
  // Past the mapping (the file grew since it was opened) or unmapped.
  while (done < n) {
    ssize_t r = ::pread(m_fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (r == 0) break;  // end of file
    done += static_cast<size_t>(r);
  }
  return done;
}

uint64_t CBinaryFile::Length() const {
  if (m_fd < 0) return 0;
  struct stat st;
  if (::fstat(m_fd, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

}  // namespace zelkova
