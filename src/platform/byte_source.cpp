#include "platform/byte_source.h"

#include <algorithm>
#include <memory>
#include <new>

namespace zelkova {
namespace {

// The buffers start on a page: the kernel copies a read into a buffer
// that starts off a cache line several times slower.
constexpr std::align_val_t kBufferAlignment{4096};

struct CAlignedFree {
  void operator()(uint8_t* p) const { ::operator delete[](p, kBufferAlignment); }
};
using CBuffer = std::unique_ptr<uint8_t[], CAlignedFree>;

CBuffer NewBuffer(size_t size) {
  // Left unset: every byte handed on was read first.
  return CBuffer(
      static_cast<uint8_t*>(::operator new[](std::max<size_t>(size, 1), kBufferAlignment)));
}

// A block of one file of the scan.
struct CBlock {
  size_t file = 0;
  uint64_t offset = 0;
  size_t want = 0;
};

// The blocks of the files in the order they are handed on. The lengths
// are taken once, at the start: a file that grows meanwhile is read as it
// was, one that shrinks ends its scan at its new end.
class CBlockPlan {
 public:
  CBlockPlan(const std::vector<ScanFile>& files, size_t blockBytes)
      : m_files(files), m_nBlockBytes(blockBytes), m_lengths(files.size(), 0) {
    for (size_t i = 0; i < files.size(); ++i)
      if (files[i].source) m_lengths[i] = files[i].source->Length();
  }

  uint64_t Length(size_t file) const { return m_lengths[file]; }
  // The size of the largest block.
  size_t Largest() const {
    uint64_t largest = 0;
    for (uint64_t length : m_lengths) largest = std::max(largest, std::min(length, m_nBlockBytes));
    return static_cast<size_t>(largest);
  }

  // The next block of the files that `done(file)` does not pass over.
  template <class Done>
  bool Next(Done&& done, CBlock* block) {
    for (; m_nFile < m_files.size(); ++m_nFile, m_nBlock = 0) {
      if (done(m_nFile)) continue;
      const uint64_t length = m_lengths[m_nFile];
      const uint64_t blocks = (length + m_nBlockBytes - 1) / m_nBlockBytes;
      if (m_nBlock >= blocks) continue;
      const uint64_t k = m_files[m_nFile].backward ? blocks - 1 - m_nBlock : m_nBlock;
      ++m_nBlock;
      block->file = m_nFile;
      block->offset = k * m_nBlockBytes;
      block->want = static_cast<size_t>(std::min(m_nBlockBytes, length - block->offset));
      return true;
    }
    return false;
  }

 private:
  const std::vector<ScanFile>& m_files;
  uint64_t m_nBlockBytes;
  std::vector<uint64_t> m_lengths;  // 0 for a file that is none
  size_t m_nFile = 0;
  uint64_t m_nBlock = 0;
};

// The system reads ahead of a pass from the start of a file by itself,
// not of one from its end: it is asked for the blocks kAheadBlocks ahead
// of the one just read, the whole window at the first block.
constexpr uint64_t kAheadBlocks = 8;

void AskAhead(const IByteSource& source, const CBlock& block, const CBlockPlan& plan,
              uint64_t blockBytes) {
  const uint64_t window = kAheadBlocks * blockBytes;
  if (block.offset + block.want == plan.Length(block.file)) {
    const uint64_t from = block.offset > window ? block.offset - window : 0;
    source.WillRead(from, static_cast<size_t>(block.offset - from));
  } else if (block.offset >= window) {
    source.WillRead(block.offset - window, static_cast<size_t>(blockBytes));
  }
}

}  // namespace

void ScanFiles(const std::vector<ScanFile>& files, size_t unit, const BlockUse& use) {
  if (unit == 0) return;
  const size_t blockBytes = (kScanBlockBytes / unit > 0 ? kScanBlockBytes / unit : 1) * unit;
  CBlockPlan plan(files, blockBytes);
  std::vector<bool> ended(files.size(), false);
  const CBuffer buffer = NewBuffer(plan.Largest());
  const auto done = [&ended](size_t file) { return bool(ended[file]); };
  CBlock block;
  for (bool more = plan.Next(done, &block); more;) {
    const IByteSource& source = *files[block.file].source;
    const size_t got = source.ReadAt(block.offset, buffer.get(), block.want);
    if (files[block.file].backward && got == block.want) AskAhead(source, block, plan, blockBytes);
    CBlock next;
    more = plan.Next(done, &next);
    if (got == 0 || !use(block.file, block.offset, buffer.get(), got) || got < block.want)
      ended[block.file] = true;
    // A block planned before its file ended is passed over.
    while (more && ended[next.file]) more = plan.Next(done, &next);
    block = next;
  }
}

void ScanBlocks(const IByteSource& source, size_t unit,
                const std::function<bool(uint64_t, const uint8_t*, size_t)>& use) {
  ScanFiles({{&source, false}}, unit,
            [&use](size_t, uint64_t offset, const uint8_t* bytes, size_t n) {
              return use(offset, bytes, n);
            });
}

}  // namespace zelkova
