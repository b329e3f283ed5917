// A read-only binary file: open, positioned reads, length, close.
// Reads are preads, or copies out of a mapping of the whole file. A walk
// goes over the records in name order, scattered over the whole file: one
// pread per record costs a system call each, a mapping a page fault per
// few pages touched and nothing after that. The mapping is shared and
// read-only, so what it holds resident are the file's clean pages, not the
// process's own memory, and Close drops it: nothing of it outlives the
// operation. A reader that knows it will make many small reads maps the
// file (MapWhole); a non-const file also maps itself after many small reads
// within one open. Block reads (kBlockRead bytes or more) never lead to a
// mapping.
//
// A walk in name order over a file that is not in name order touches most
// of its pages in no order. Where much of a mapped file is not in the page
// cache at its first read, the file is therefore read in whole, in order,
// at once (as fast as a plain pass over it) rather than page by page as
// the reads happen to meet them; a file already cached is left as it is.
// Reads that still miss the page cache (a file partly cached, or grown)
// fetch their own page, or the large page that holds it where the system
// keeps files in large pages, not the pages around it.
//
// Every read gives what the file holds now: the bytes past its end as it
// is at the read are never read, whether mapped or not (a file cut short
// under a mapping gives a short read, never zeros or a crash), and bytes
// past the mapping (the file grew) are read with pread.
// Closing is idempotent; the destructor closes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/byte_source.h"

namespace zelkova {

class CBinaryFile : public IByteSource {
 public:
  CBinaryFile() = default;
  ~CBinaryFile() override;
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

  // Maps the whole file for the rest of this open, so that each read is a
  // copy. False, with the reads going on as preads, when it cannot be
  // mapped (not open, empty, no address space).
  bool MapWhole();

  // Reads up to n bytes at `offset`. Returns the number of bytes read:
  // fewer than n at the end of the file, 0 on error or when not open.
  // Changes nothing of the file's state.
  size_t ReadAt(uint64_t offset, void* buf, size_t n) const override;
  // The same read through a file the caller may change: the
  // kMapAfterReads-th small read since Open maps the file (a long walk
  // that did not say so beforehand).
  size_t ReadAt(uint64_t offset, void* buf, size_t n);

  // True when exactly n bytes could be read at `offset`.
  bool ReadExact(uint64_t offset, void* buf, size_t n) { return ReadAt(offset, buf, n) == n; }
  bool ReadExact(uint64_t offset, void* buf, size_t n) const {
    return ReadAt(offset, buf, n) == n;
  }

  // Current length in bytes, 0 when not open.
  uint64_t Length() const override;
  // Asks the system to read those bytes ahead into its cache.
  void WillRead(uint64_t offset, size_t n) const override;

  // Reads of at least this many bytes are block reads.
  static constexpr size_t kBlockRead = 4096;

  static constexpr unsigned kMapAfterReads = 128;

 private:
  // The read of [offset, offset + n) from the mapping (offset inside it):
  // the bytes the file still holds of it; 0 when it holds none.
  size_t ReadMapped(uint64_t offset, char* buf, size_t n) const;
  // At the first read from the mapping: reads the file in whole when much
  // of it is not in the page cache.
  void ReadInIfUncached() const;

  int m_fd = -1;
  const unsigned char* m_pMap = nullptr;  // the whole file as it was mapped; dropped by Close
  size_t m_nMapSize = 0;
  unsigned m_nReads = 0;  // small reads through the non-const ReadAt since Open
  // Whether the mapping has been read from: a hint of the reads to come,
  // not the file's state, so the const reads set it.
  mutable std::atomic<bool> m_bMappedRead{false};
};

}  // namespace zelkova
