#include "dbbuild/name_pool.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zelkova::build {
namespace {

// The table is grown before more than 7 of its 10 slots are taken.
constexpr size_t kLoadTenths = 7;
constexpr uint8_t kLongLength = 0xFF;
constexpr uint64_t kHighHalf = 0xFFFFFFFF00000000ull;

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
  if (i < name.size()) std::memcpy(&rest, name.data() + i, name.size() - i);
  return Mix(h ^ rest);
}

// The slot where the search for a hash begins among `slots` (a multiple
// of kLine): the first of a line of slots, chosen by the hash's low half
// scaled, so that a search reads one line of the processor's cache in the
// most cases, and the table need not be a power of two long.
constexpr size_t kLine = 8;
size_t Home(uint64_t hash, size_t slots) {
  return size_t((uint64_t(uint32_t(hash)) * (slots / kLine)) >> 32) * kLine;
}

// The high half of a slot: the hash's, with its lowest bit set, so that
// no taken slot is 0.
uint64_t Tag(uint64_t hash) { return (hash | uint64_t(1) << 32) & kHighHalf; }

uint32_t IdAt(const char* entry) {
  uint32_t id;
  std::memcpy(&id, entry, 4);
  return id;
}

std::string_view NameAt(const char* entry) {
  const char* p = entry + 4;
  const auto length = static_cast<uint8_t>(p[0]);
  if (length != kLongLength) return {p + 1, length};
  uint32_t longLength;
  std::memcpy(&longLength, p + 1, 4);
  return {p + 5, longLength};
}

}  // namespace

std::string_view CNamePool::Name(uint32_t id) const { return NameAt(At(m_aStart[id])); }

// The slot that holds `name`, or the empty slot where it would go.
uint64_t* CNamePool::Slot(std::string_view name, uint64_t hash) const {
  const size_t slots = m_aSlot.size();
  const uint64_t tag = Tag(hash);
  auto* table = const_cast<uint64_t*>(m_aSlot.data());
  for (size_t i = Home(hash, slots);; i = i + 1 == slots ? 0 : i + 1) {
    const uint64_t value = table[i];
    if (value == 0) return table + i;
    if ((value & kHighHalf) == tag && NameAt(At(uint32_t(value))) == name) return table + i;
  }
}

void CNamePool::Rehash(size_t slots) {
  HugeVector<uint64_t> old(slots, 0);
  old.swap(m_aSlot);
  for (uint64_t value : old) {
    if (value == 0) continue;
    size_t i = Home(HashName(NameAt(At(uint32_t(value)))), slots);
    while (m_aSlot[i] != 0) i = i + 1 == slots ? 0 : i + 1;
    m_aSlot[i] = value;
  }
}

void CNamePool::Reserve(size_t names) {
  const size_t slots = (names * 10 / kLoadTenths / kLine + 1) * kLine;
  if (slots > m_aSlot.size()) Rehash(slots);
}

// Appends `name` to the arena with the next id; its place.
uint32_t CNamePool::Store(std::string_view name) {
  const size_t header = name.size() < kLongLength ? 5 : 9;
  const size_t bytes = header + name.size();
  if (kBlockBytes - m_nBlockUsed < bytes) {
    // A name longer than a block gets a block of its own.
    if ((m_aBlock.size() >> (32 - kPlaceBits)) != 0)
      throw std::length_error("the names of the database take more than 4 GiB");
    m_aBlock.emplace_back(new char[std::max(bytes, kBlockBytes)]);
    m_nBlockUsed = 0;
  }
  const uint32_t id = Size();
  const auto place = uint32_t((m_aBlock.size() - 1) << kPlaceBits | m_nBlockUsed);
  char* entry = m_aBlock.back().get() + m_nBlockUsed;
  std::memcpy(entry, &id, 4);
  if (header == 5) {
    entry[4] = char(name.size());
  } else {
    const auto length = uint32_t(name.size());
    entry[4] = char(kLongLength);
    std::memcpy(entry + 5, &length, 4);
  }
  if (!name.empty()) std::memcpy(entry + header, name.data(), name.size());
  m_aStart.push_back(place);
  m_nBlockUsed = bytes > kBlockBytes ? kBlockBytes : m_nBlockUsed + bytes;
  return place;
}

uint32_t CNamePool::Find(std::string_view name) const {
  if (m_aSlot.empty()) return kNone;
  const uint64_t value = *Slot(name, HashName(name));
  return value == 0 ? kNone : IdAt(At(uint32_t(value)));
}

uint32_t CNamePool::Intern(std::string_view name, bool* added) {
  if ((size_t(Size()) + 1) * 10 > m_aSlot.size() * kLoadTenths)
    Rehash(std::max<size_t>(64, m_aSlot.size() * 2));
  const uint64_t hash = HashName(name);
  uint64_t* slot = Slot(name, hash);
  if (added) *added = *slot == 0;
  if (*slot != 0) return IdAt(At(uint32_t(*slot)));
  *slot = Tag(hash) | Store(name);
  return Size() - 1;
}

}  // namespace zelkova::build
