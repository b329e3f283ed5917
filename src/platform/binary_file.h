// A read-only binary file: open, positioned reads, length, close.
// Reads are preads; after many small reads within one open (a long lookup
// walk) the file is mapped and a read becomes a copy. A walk goes over the
// records in name order, scattered over the whole file: one pread per
// record costs a system call each, a mapping a page fault per few pages
// touched and nothing after that. The mapping is shared and read-only, so
// what it holds resident are the file's clean pages, not the process's
// own memory, and Close drops it: nothing of it outlives the operation.
// Reads of a block (kBlockRead bytes or more) stay preads and never lead
// to a mapping. A file that shrinks while mapped makes reads past its new
// end fail (they return 0) instead of crashing; bytes past the mapping
// (the file grew) are read with pread.
// Closing is idempotent; the destructor closes.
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
  // Opens the file `name` of directory `dir`, both Shift-JIS as the
  // settings hold them: the UTF-8 path, then the raw bytes
  // (ReadPathCandidates).
  bool OpenInDirectory(const std::string& dir, const std::string& name);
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

  // Reads of at least this many bytes are block reads.
  static constexpr size_t kBlockRead = 4096;

 private:
  void MapWhole() const;

  static constexpr unsigned kMapAfterReads = 128;
  int m_fd = -1;
  // The mapping is made by a read, so it belongs to the file's state as a
  // cache of this one open, dropped by Close.
  mutable const unsigned char* m_pMap = nullptr;  // the whole file
  mutable size_t m_nMapSize = 0;
  mutable unsigned m_nReads = 0;  // small reads since Open
};

}  // namespace zelkova
