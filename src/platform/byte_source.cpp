#include "platform/byte_source.h"

#include <algorithm>
#include <memory>
#include <new>

namespace zelkova {
namespace {

// The buffer starts on a page: the kernel copies a read into a buffer that
// starts off a cache line several times slower.
constexpr std::align_val_t kBufferAlignment{4096};

}  // namespace

void CBlockScanner::CFree::operator()(uint8_t* p) const {
  ::operator delete[](p, kBufferAlignment);
}

CBlockScanner::CBlockScanner() = default;
CBlockScanner::~CBlockScanner() = default;

void CBlockScanner::Scan(const IByteSource& source, size_t unit,
                         const std::function<bool(uint64_t, const uint8_t*, size_t)>& use) {
  if (unit == 0) return;
  const size_t blockBytes = (kScanBlockBytes / unit > 0 ? kScanBlockBytes / unit : 1) * unit;
  // The length is taken once: a file that grows meanwhile is read as it
  // was, one that shrinks ends the scan at its new end.
  const uint64_t length = source.Length();
  const size_t size = static_cast<size_t>(std::min<uint64_t>(blockBytes, length));
  if (size > m_nSize) {
    // Left unset: every byte handed on was read first.
    m_buffer.reset(static_cast<uint8_t*>(::operator new[](size, kBufferAlignment)));
    m_nSize = size;
  }
  for (uint64_t offset = 0; offset < length;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(blockBytes, length - offset));
    const size_t got = source.ReadAt(offset, m_buffer.get(), want);
    if (got == 0) return;
    if (!use(offset, m_buffer.get(), got)) return;
    if (got < want) return;
    offset += got;
  }
}

void ScanBlocks(const IByteSource& source, size_t unit,
                const std::function<bool(uint64_t, const uint8_t*, size_t)>& use) {
  CBlockScanner().Scan(source, unit, use);
}

}  // namespace zelkova
