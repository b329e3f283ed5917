// Read access to the bytes of one file, whatever holds them: an open file
// on disk (CBinaryFile, opened by CDiskFileOpener of disk_file_opener.h)
// or a copy in memory (the benchmarks' limit, the tests' damaged files).
// The readers that pass over whole files take their files through
// IFileOpener, so the same pass runs over either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelkova {

class IByteSource {
 public:
  virtual ~IByteSource() = default;
  // Reads up to n bytes at `offset`; the number read: fewer at the end of
  // the data, 0 on error.
  virtual size_t ReadAt(uint64_t offset, void* buf, size_t n) const = 0;
  // Current length in bytes.
  virtual uint64_t Length() const = 0;
  // Says that n bytes at `offset` will be read soon, so that a file on
  // disk can start reading them meanwhile; nothing else changes.
  virtual void WillRead(uint64_t /*offset*/, size_t /*n*/) const {}
};

// Opens files by directory and name for one operation; the caller owns
// what it gets and drops it before the operation returns.
class IFileOpener {
 public:
  virtual ~IFileOpener() = default;
  // The file `sjisName` in the Shift-JIS directory `sjisDir`, or nullptr
  // when it cannot be opened (missing, a directory, unreadable).
  virtual std::unique_ptr<IByteSource> Open(const std::string& sjisDir,
                                            const std::string& sjisName) = 0;
};

// About how many bytes ScanBlocks reads at a time.
inline constexpr size_t kScanBlockBytes = 1u << 20;

// Hands the bytes of `source` from its start to its end to `use`, read
// through one buffer of whole `unit`-byte records (about kScanBlockBytes),
// in order: use(offset of the first byte, bytes, count). Every piece but
// the last holds whole records; the last may end in a partial one. Stops
// early when `use` returns false or a read fails (a file cut short
// meanwhile). The buffer lives for this call only.
void ScanBlocks(const IByteSource& source, size_t unit,
                const std::function<bool(uint64_t, const uint8_t*, size_t)>& use);

// One file of ScanFiles: its bytes (none: passed over) and the order of
// its blocks, from the first to the last or from the last to the first
// (a pass that should meet the later records of a file before the
// earlier ones).
struct ScanFile {
  const IByteSource* source = nullptr;
  bool backward = false;
};

// What ScanFiles hands on: use(file, offset, bytes, count), `file` the
// place of the file in the list, the rest as for ScanBlocks; false ends
// the scan of that file.
using BlockUse = std::function<bool(size_t, uint64_t, const uint8_t*, size_t)>;

// ScanBlocks over each of `files` in turn, in `unit`-byte records, through
// one buffer for all of them: the blocks of file i go to use(i, ...) in
// their order; use's false or a read that fails or comes short (the file
// was cut meanwhile) ends file i after what it read is handed on, and the
// scan goes on with the next file. The blocks start at multiples of the
// block size either way; backwards, the last one (perhaps short) comes
// first. Each file's length is taken once, when the scan starts. The
// buffer lives for this call only.
void ScanFiles(const std::vector<ScanFile>& files, size_t unit, const BlockUse& use);

}  // namespace zelkova
