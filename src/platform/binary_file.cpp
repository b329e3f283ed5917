#include "platform/binary_file.h"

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

#include "platform/paths.h"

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

// Copies n bytes out of the mapping and then touches `probe` (when not
// null); false when either raised SIGBUS.
bool GuardedCopy(void* dst, const void* src, size_t n, const unsigned char* probe) {
  sigjmp_buf guard;
  if (sigsetjmp(guard, 0) != 0) return false;
  // The fences keep the copy between the two stores, where the handler
  // can see the guard.
  t_pGuard = &guard;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(dst, src, n);
  if (probe) {
    const volatile unsigned char* touched = probe;
    (void)*touched;
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  t_pGuard = nullptr;
  return true;
}

size_t PageSize() {
  static const size_t size = [] {
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<size_t>(page) : size_t(4096);
  }();
  return size;
}

// Whether much of the mapping [map, map + size) is not in the page cache:
// a quarter or more of kSamples pages spread evenly over it (of every page
// of a smaller file). False when it cannot be told.
bool MostlyUncached(const unsigned char* map, size_t size) {
  constexpr size_t kSamples = 32;
  const size_t page = PageSize();
  const size_t pages = (size + page - 1) / page;
  const size_t looked = pages < kSamples ? pages : kSamples;
  size_t missing = 0;
  for (size_t k = 0; k < looked; ++k) {
    unsigned char resident = 0;
    void* at = const_cast<unsigned char*>(map) + k * pages / looked * page;
    if (::mincore(at, 1, &resident) != 0) return false;
    if (!(resident & 1)) ++missing;
  }
  return looked > 0 && missing * 4 >= looked;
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
  return true;
}

bool CBinaryFile::OpenInDirectory(const std::string& dir, const std::string& name) {
  for (const std::string& path : ReadPathCandidates(dir, name))
    if (Open(path)) return true;
  return false;
}

bool CBinaryFile::MapWhole() {
  // The pages a read touches are the file's own (shared, clean) and go
  // with the mapping at Close.
  if (m_pMap) return true;
  struct stat st;
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || st.st_size <= 0) return false;
  InstallSigbusGuard();
  void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, m_fd, 0);
  if (map == MAP_FAILED) return false;
  // A fault outside the page cache fetches its own page only; where the
  // system keeps the file in large pages, a fault maps a large page.
  ::madvise(map, static_cast<size_t>(st.st_size), MADV_HUGEPAGE);
  ::madvise(map, static_cast<size_t>(st.st_size), MADV_RANDOM);
  m_pMap = static_cast<const unsigned char*>(map);
  m_nMapSize = static_cast<size_t>(st.st_size);
  m_bMappedRead.store(false, std::memory_order_relaxed);
  return true;
}

void CBinaryFile::ReadInIfUncached() const {
  if (m_bMappedRead.exchange(true, std::memory_order_relaxed)) return;
  if (!MostlyUncached(m_pMap, m_nMapSize)) return;
  // In order with the largest read-ahead (in large pages where the system
  // keeps files so, which later maps cheaply too), the page tables filled
  // on the way; then a page a fault again. A file cut short meanwhile ends
  // the pass early, without a signal. Done before any page is fetched
  // alone: pages already in the cache would break the read-ahead into
  // short runs.
  void* map = const_cast<unsigned char*>(m_pMap);
  ::madvise(map, m_nMapSize, MADV_SEQUENTIAL);
#ifdef MADV_POPULATE_READ
  ::madvise(map, m_nMapSize, MADV_POPULATE_READ);
#endif
  ::madvise(map, m_nMapSize, MADV_RANDOM);
}

void CBinaryFile::Close() {
  if (m_pMap) {
    ::munmap(const_cast<unsigned char*>(m_pMap), m_nMapSize);
    m_pMap = nullptr;
    m_nMapSize = 0;
  }
  m_nReads = 0;
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

size_t CBinaryFile::ReadAt(uint64_t offset, void* buf, size_t n) {
  // A few reads are cheapest as preads; a long walk that did not map the
  // file beforehand maps it once it has made many small ones. A block read
  // (a scan of the whole file) copies as cheaply with pread, and through a
  // mapping would first fault in every page.
  if (m_fd >= 0 && !m_pMap && n < kBlockRead && ++m_nReads == kMapAfterReads) MapWhole();
  return static_cast<const CBinaryFile&>(*this).ReadAt(offset, buf, n);
}

size_t CBinaryFile::ReadMapped(uint64_t offset, char* buf, size_t n) const {
  ReadInIfUncached();
  size_t held = n < m_nMapSize - offset ? n : m_nMapSize - static_cast<size_t>(offset);
  // A file cut short keeps its mapping: the pages past its new end raise
  // SIGBUS, but the page that holds the new end reads as zeros past it.
  // The page after the last byte read is touched as well: when it is still
  // in the file, so is every byte read. Otherwise (the last page of the
  // mapping, or a file cut short) the file's length now decides.
  const size_t page = PageSize();
  const size_t nextPage = (static_cast<size_t>(offset) + held - 1) / page * page + page;
  const unsigned char* probe = nextPage < m_nMapSize ? m_pMap + nextPage : nullptr;
  if (probe && GuardedCopy(buf, m_pMap + offset, held, probe)) return held;
  const uint64_t length = Length();
  if (offset >= length) return 0;
  if (length - offset < held) held = static_cast<size_t>(length - offset);
  return GuardedCopy(buf, m_pMap + offset, held, nullptr) ? held : 0;
}

size_t CBinaryFile::ReadAt(uint64_t offset, void* buf, size_t n) const {
  if (m_fd < 0 || n == 0) return 0;
  size_t done = 0;
  char* p = static_cast<char*>(buf);
  if (m_pMap && offset < m_nMapSize) {
    done = ReadMapped(offset, p, n);
    // Short of the mapping's end: the file is shorter now than it was.
    if (done < n && offset + done < m_nMapSize) return done;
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

void CBinaryFile::WillRead(uint64_t offset, size_t n) const {
  if (m_fd >= 0)
    ::posix_fadvise(m_fd, static_cast<off_t>(offset), static_cast<off_t>(n), POSIX_FADV_WILLNEED);
}

uint64_t CBinaryFile::Length() const {
  if (m_fd < 0) return 0;
  struct stat st;
  if (::fstat(m_fd, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

}  // namespace zelkova
