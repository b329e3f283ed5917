#include "platform/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zelkova {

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

void CBinaryFile::Close() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

size_t CBinaryFile::ReadAt(uint64_t offset, void* buf, size_t n) const {
  if (m_fd < 0) return 0;
  size_t done = 0;
  char* p = static_cast<char*>(buf);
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
