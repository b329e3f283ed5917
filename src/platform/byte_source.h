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

namespace zelkova {

class IByteSource {
 public:
  virtual ~IByteSource() = default;
  // Reads up to n bytes at `offset`; the number read: fewer at the end of
  // the data, 0 on error.
  virtual size_t ReadAt(uint64_t offset, void* buf, size_t n) const = 0;
  // Current length in bytes.
  virtual uint64_t Length() const = 0;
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

// The same scans one after the other through one buffer, held as long as
// the scanner: an operation that passes over several files makes one, so
// that its buffer is allocated and brought into memory once.
class CBlockScanner {
 public:
  CBlockScanner();
  ~CBlockScanner();
  CBlockScanner(const CBlockScanner&) = delete;
  CBlockScanner& operator=(const CBlockScanner&) = delete;

  // ScanBlocks through this scanner's buffer.
  void Scan(const IByteSource& source, size_t unit,
            const std::function<bool(uint64_t, const uint8_t*, size_t)>& use);

 private:
  struct CFree {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t[], CFree> m_buffer;
  size_t m_nSize = 0;
};

}  // namespace zelkova
