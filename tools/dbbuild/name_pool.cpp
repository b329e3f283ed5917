#include "dbbuild/name_pool.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zelkova::build {
namespace {

// The table is grown before more than 7 of its 10 slots are taken.
constexpr size_t kLoadTenths = 7;
constexpr uint8_t kLongLength = 0xFF;

uint64_t Mix(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

uint64_t HashName(std::string_view name) {
  uint64_t h = 0x9E3779B97F4A7C15ull * (name.size() + 1);
  size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, name.data() + i, 8);
    h = Mix(h ^ word);
  }
  uint64_t rest = 0;
  std::memcpy(&rest, name.data() + i, name.size() - i);
  return Mix(h ^ rest);
}

// The slot a hash belongs to among `slots`: its low half scaled, so that
// the table need not be a power of two long.
size_t Home(uint64_t hash, size_t slots) { return size_t((uint64_t(uint32_t(hash)) * slots) >> 32); }

uint64_t SlotValue(uint64_t hash, uint32_t id) { return (hash & 0xFFFFFFFF00000000ull) | (uint64_t(id) + 1); }

}  // namespace

std::string_view CNamePool::Name(uint32_t id) const {
  const uint32_t start = m_aStart[id];
  const char* p = m_aBlock[start >> kPlaceBits].get() + (start & (kBlockBytes - 1));
  const auto length = static_cast<uint8_t>(p[0]);
  if (length != kLongLength) return {p + 1, length};
  uint32_t longLength;
  std::memcpy(&longLength, p + 1, 4);
  return {p + 5, longLength};
}

// The slot that holds `name`, or the empty slot where it would go.
uint64_t* CNamePool::Slot(std::string_view name, uint64_t hash) const {
  const size_t slots = m_aSlot.size();
  auto* table = const_cast<uint64_t*>(m_aSlot.data());
  for (size_t i = Home(hash, slots);; i = i + 1 == slots ? 0 : i + 1) {
    const uint64_t value = table[i];
    if (value == 0) return table + i;
    if ((value ^ hash) >> 32 == 0 && Name(uint32_t(value) - 1) == name) return table + i;
  }
}

void CNamePool::Rehash(size_t slots) {
  std::vector<uint64_t> old(slots, 0);
  old.swap(m_aSlot);
  for (uint64_t value : old) {
    if (value == 0) continue;
    size_t i = Home(HashName(Name(uint32_t(value) - 1)), slots);
    while (m_aSlot[i] != 0) i = i + 1 == slots ? 0 : i + 1;
    m_aSlot[i] = value;
  }
}

void CNamePool::Reserve(size_t names) {
  const size_t slots = names * 10 / kLoadTenths + 1;
  if (slots > m_aSlot.size()) Rehash(slots);
}

uint32_t CNamePool::Store(std::string_view name) {
  const size_t header = name.size() < kLongLength ? 1 : 5;
  const size_t bytes = header + name.size();
  if (kBlockBytes - m_nBlockUsed < bytes) {
    // A name longer than a block gets a block of its own.
    if ((m_aBlock.size() >> (32 - kPlaceBits)) != 0)
      throw std::length_error("the names of the database take more than 4 GiB");
    m_aBlock.emplace_back(new char[std::max(bytes, kBlockBytes)]);
    m_nBlockUsed = 0;
  }
  char* at = m_aBlock.back().get() + m_nBlockUsed;
  if (header == 1) {
    at[0] = char(name.size());
  } else {
    const auto length = uint32_t(name.size());
    at[0] = char(kLongLength);
    std::memcpy(at + 1, &length, 4);
  }
  if (!name.empty()) std::memcpy(at + header, name.data(), name.size());
  const uint32_t id = Size();
  m_aStart.push_back(uint32_t((m_aBlock.size() - 1) << kPlaceBits | m_nBlockUsed));
  m_nBlockUsed = bytes > kBlockBytes ? kBlockBytes : m_nBlockUsed + bytes;
  return id;
}

uint32_t CNamePool::Find(std::string_view name) const {
  if (m_aSlot.empty()) return kNone;
  const uint64_t value = *Slot(name, HashName(name));
  return value == 0 ? kNone : uint32_t(value) - 1;
}

uint32_t CNamePool::Intern(std::string_view name, bool* added) {
  if ((size_t(Size()) + 1) * 10 > m_aSlot.size() * kLoadTenths)
    Rehash(std::max<size_t>(64, m_aSlot.size() * 2));
  const uint64_t hash = HashName(name);
  uint64_t* slot = Slot(name, hash);
  if (added) *added = *slot == 0;
  if (*slot != 0) return uint32_t(*slot) - 1;
  const uint32_t id = Store(name);
  *slot = SlotValue(hash, id);
  return id;
}

}  // namespace zelkova::build
