// The file system behind IFileOpener, for the readers that pass over whole
// files: each file opened read-only as a CBinaryFile for one operation.
#pragma once

#include <memory>
#include <string>

#include "platform/byte_source.h"

namespace zelkova {

// The file system: the UTF-8 path first, then the raw Shift-JIS bytes
// (ReadPathCandidates), each opened as a CBinaryFile.
class CDiskFileOpener : public IFileOpener {
 public:
  std::unique_ptr<IByteSource> Open(const std::string& sjisDir,
                                    const std::string& sjisName) override;
};

}  // namespace zelkova
