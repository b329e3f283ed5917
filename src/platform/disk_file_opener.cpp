#include "platform/disk_file_opener.h"

#include "platform/binary_file.h"
#include "platform/paths.h"

namespace zelkova {

std::unique_ptr<IByteSource> CDiskFileOpener::Open(const std::string& sjisDir,
                                                   const std::string& sjisName) {
  auto file = std::make_unique<CBinaryFile>();
  for (const std::string& path : ReadPathCandidates(sjisDir, sjisName)) {
    if (!file->Open(path)) continue;
    // An empty file has nothing to map; its reads fail either way.
    if (m_reads == FileReads::kScattered) file->MapWhole();
    return file;
  }
  return nullptr;
}

}  // namespace zelkova
