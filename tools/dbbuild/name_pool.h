// The names of a database being built, each kept once: their bytes back to
// back in blocks of an arena, a dense id per name in the order first met,
// and an open-addressing table from a name's hash to its place in the
// arena. Ten million names take their bytes and about twenty bytes each,
// and a lookup reads one run of the table and, as a rule, one place of
// the arena (which holds the name's id beside it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "dbbuild/huge_pages.h"

namespace zelkova::build {

// A growing array in blocks of fixed size: an element never moves, and the
// spare room is less than one block, so that millions of elements never
// need twice their size while the array grows.
template <class T, unsigned kBlockBits = 16>
class CBlockArray {
 public:
  size_t size() const { return m_nSize; }
  T& operator[](size_t i) { return m_aBlock[i >> kBlockBits][i & kMask]; }
  const T& operator[](size_t i) const { return m_aBlock[i >> kBlockBits][i & kMask]; }
  void push_back(const T& value) {
    if ((m_nSize >> kBlockBits) == m_aBlock.size()) m_aBlock.emplace_back(new T[kBlock]);
    (*this)[m_nSize++] = value;
  }
  // Keeps the first `n` elements (n <= size()) and hands the rest back.
  void truncate(size_t n) {
    m_nSize = n;
    m_aBlock.resize((n + kMask) >> kBlockBits);
  }

 private:
  static constexpr size_t kBlock = size_t(1) << kBlockBits, kMask = kBlock - 1;
  std::vector<std::unique_ptr<T[]>> m_aBlock;
  size_t m_nSize = 0;
};

class CNamePool {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Room in the table for `names` names in all, so that a pool whose size
  // is known is filled without rehashing.
  void Reserve(size_t names);
  // The id of `name`, which is added when it is new (*added says whether).
  uint32_t Intern(std::string_view name, bool* added = nullptr);
  // The id of `name`, kNone when it has none.
  uint32_t Find(std::string_view name) const;
  std::string_view Name(uint32_t id) const;
  uint32_t Size() const { return uint32_t(m_aStart.size()); }

 private:
  const char* At(uint32_t place) const {
    return m_aBlock[place >> kPlaceBits].get() + (place & (kBlockBytes - 1));
  }
  uint64_t* Slot(std::string_view name, uint64_t hash) const;
  void Rehash(size_t slots);
  uint32_t Store(std::string_view name);

  // Each name is its id (four bytes), its length (one byte, or 0xFF and
  // four bytes) and its bytes; a name never spans two blocks. A place is
  // the block (high bits) and the offset in it (low kPlaceBits).
  static constexpr unsigned kPlaceBits = 20;
  static constexpr size_t kBlockBytes = size_t(1) << kPlaceBits;
  std::vector<std::unique_ptr<char[]>> m_aBlock;
  size_t m_nBlockUsed = kBlockBytes;
  CBlockArray<uint32_t> m_aStart;  // the place of each id
  // Slots: 0 when empty, else the high half of the hash (its lowest bit
  // set) and the place.
  HugeVector<uint64_t> m_aSlot;
};

}  // namespace zelkova::build
