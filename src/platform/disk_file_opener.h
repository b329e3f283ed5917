// The file system behind IFileOpener, for the readers that take their files
// through it: each file opened read-only as a CBinaryFile for one operation.
#pragma once

#include <memory>
#include <string>

#include "platform/byte_source.h"

namespace zelkova {

// How the files opened are read: in passes over the whole file in large
// blocks (preads), or record by record all over it (the file mapped, so
// that each read is a copy; CBinaryFile::MapWhole).
enum class FileReads { kPasses, kScattered };

// The file system: the UTF-8 path first, then the raw Shift-JIS bytes
// (ReadPathCandidates), each opened as a CBinaryFile.
class CDiskFileOpener : public IFileOpener {
 public:
  explicit CDiskFileOpener(FileReads reads = FileReads::kPasses) : m_reads(reads) {}
  std::unique_ptr<IByteSource> Open(const std::string& sjisDir,
                                    const std::string& sjisName) override;

 private:
  FileReads m_reads;
};

}  // namespace zelkova
