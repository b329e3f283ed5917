#include "platform/byte_source.h"

#include <algorithm>
#include <vector>

namespace zelkova {

void ScanBlocks(const IByteSource& source, size_t unit,
                const std::function<bool(uint64_t, const uint8_t*, size_t)>& use) {
  if (unit == 0) return;
  const size_t blockBytes = (kScanBlockBytes / unit > 0 ? kScanBlockBytes / unit : 1) * unit;
  // The length is taken once: a file that grows meanwhile is read as it
  // was, one that shrinks ends the scan at its new end.
  const uint64_t length = source.Length();
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(blockBytes, length)));
  for (uint64_t offset = 0; offset < length;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(blockBytes, length - offset));
    const size_t got = source.ReadAt(offset, buffer.data(), want);
    if (got == 0) return;
    if (!use(offset, buffer.data(), got)) return;
    if (got < want) return;
    offset += got;
  }
}

}  // namespace zelkova
