// Copies in memory of whole directories of files, opened by the names the
// core opens them by: the limit that the passes over files on disk (the
// family's record, race-record and graded-race files) are measured
// against. The same core code runs over both; only the reads differ (a
// copy out of memory instead of a system call).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/byte_source.h"

namespace zelkova::bench {

// A file held in memory, read as the disk's files are: fewer bytes at the
// end, none past it. `bytes` outlives the source.
class CMemorySource : public IByteSource {
 public:
  explicit CMemorySource(const std::string& bytes) : m_bytes(bytes) {}
  size_t ReadAt(uint64_t offset, void* buf, size_t n) const override;
  uint64_t Length() const override { return m_bytes.size(); }

 private:
  const std::string& m_bytes;
};

class CMemoryFiles : public IFileOpener {
 public:
  // Reads every regular file of the Shift-JIS directory `sjisDir` whole.
  bool LoadDirectory(const std::string& sjisDir);
  std::unique_ptr<IByteSource> Open(const std::string& sjisDir,
                                    const std::string& sjisName) override;
  size_t Bytes() const;

 private:
  std::map<std::string, std::string> m_files;  // file-system path -> bytes
};

}  // namespace zelkova::bench
