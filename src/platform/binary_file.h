// A read-only binary file: open, positioned reads, length, close.
// Every read is a positioned read (pread), so reads never share a file
// offset. Closing is idempotent; the destructor closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelkova {

class CBinaryFile {
 public:
  CBinaryFile() = default;
  ~CBinaryFile();
  CBinaryFile(const CBinaryFile&) = delete;
  CBinaryFile& operator=(const CBinaryFile&) = delete;

  // Opens `path` (a file-system path, UTF-8) for reading only. Fails for a
  // directory. An open file is closed first.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

  // Reads up to n bytes at `offset`. Returns the number of bytes read:
  // fewer than n at the end of the file, 0 on error or when not open.
  size_t ReadAt(uint64_t offset, void* buf, size_t n) const;

  // True when exactly n bytes could be read at `offset`.
  bool ReadExact(uint64_t offset, void* buf, size_t n) const {
    return ReadAt(offset, buf, n) == n;
  }

  // Current length in bytes, 0 when not open.
  uint64_t Length() const;

 private:
  int m_fd = -1;
};

}  // namespace zelkova
