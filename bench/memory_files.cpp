/*
 * Serves reads from strings: a directory is loaded into a map keyed by path, and each source
 * opened copies ranges out of its map entry, which must stay in place meanwhile.
 */
#include "memory_files.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/codec.h"
#include "platform/paths.h"

namespace zelkova::bench {

size_t CMemorySource::ReadAt(uint64_t offset, void* buf, size_t n) const {
  if (offset >= m_bytes.size()) return 0;
  // With 10 bytes held, offset 8 and n 4 give 2. The check above keeps the subtraction from
  // wrapping.
  const size_t held = std::min<size_t>(n, m_bytes.size() - static_cast<size_t>(offset));
  std::memcpy(buf, m_bytes.data() + offset, held);
  return held;
}

bool CMemoryFiles::LoadDirectory(const std::string& sjisDir) {
  // A directory that cannot be opened sets ec and yields no entries, so the result is false.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(SjisToUtf8(sjisDir), ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    if (!in) return false;
    m_files[entry.path().string()].assign(std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>());
  }
  return !ec;
}

std::unique_ptr<IByteSource> CMemoryFiles::Open(const std::string& sjisDir,
                                                const std::string& sjisName) {
  // The match is on the exact path string stored by the load.
  const auto file = m_files.find(JoinPath(sjisDir, sjisName));
  if (file == m_files.end()) return nullptr;
  return std::make_unique<CMemorySource>(file->second);
}

size_t CMemoryFiles::Bytes() const {
  size_t n = 0;
  for (const auto& [path, bytes] : m_files) n += bytes.size();
  return n;
}

}  // namespace zelkova::bench
