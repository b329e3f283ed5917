#include "dbbuild/db_builder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/locale_text.h"
#include "database/db_format.h"
#include "dbbuild/csv_reader.h"
#include "platform/codec.h"

namespace zelkova::build {
namespace fmt = zelkova::dbformat;

namespace {

constexpr uint32_t kMaxRecordNumber = 0xFFFFFF;
constexpr int kSectionLatin = 0, kSectionKana = 1, kSectionOther = 2;
// A fault of a horse of each category.
const char* const kCategoryFault[3] = {N_("stallion %1"), N_("broodmare %1"),
                                       N_("horse in training %1")};
const char* const kAddedTwice[3] = {N_("stallion %1 is added twice"),
                                    N_("broodmare %1 is added twice"),
                                    N_("horse in training %1 is added twice")};
const char* const kTooMany[3] = {N_("stallion file would hold %1 records; at most 16777215 fit"),
                                 N_("broodmare file would hold %1 records; at most 16777215 fit"),
                                 N_("horse in training file would hold %1 records; at most "
                                    "16777215 fit")};
// The category kept for a horse added with one that is not 0, 1 or 2.
constexpr uint8_t kBadCategory = 3;

// Derived from the slot, so that names sorted by section also come in rising slot order, which
// OrderChain depends on.
int SectionOf(std::string_view name) {
  int slot = SlotOfName(name);
  if (slot < 26) return kSectionLatin;
  if (slot < fmt::kSlotOther) return kSectionKana;
  return kSectionOther;
}

bool IsUnregistered(std::string_view name) { return name == fmt::kUnregistered; }

// `error` may be null when the caller wants only the result, as the raw writers do.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// A name in a message: in UTF-8, control characters and broken bytes as
// \xNN, so that the message stays one whole line.
std::string Shown(std::string_view sjis) { return QuoteBytes(sjis, SourceEncoding::kCp932); }

// Little-endian in three bytes with a zero fourth: 70000 (0x011170) becomes 70 11 01 00. Higher
// bits are dropped, which is why Layout limits the number of records.
void EncodeRecordNumber(unsigned char* p, uint32_t number) {
  p[0] = uint8_t(number);
  p[1] = uint8_t(number >> 8);
  p[2] = uint8_t(number >> 16);
  p[3] = 0;
}

// `length` is stored as given, not derived from the name, so a raw record may carry a length that
// differs from its field.
void EncodeRecord(unsigned char* rec, uint8_t length, std::string_view nameField,
                  uint32_t sire, uint32_t dam, uint32_t prev, uint32_t next, uint16_t year) {
  // Callers reuse one buffer for record after record; without clearing it, a short name would keep
  // the tail of a longer one before it.
  std::memset(rec, 0, fmt::kRecordSize);
  rec[fmt::kOffLength] = length;
  std::memcpy(rec + fmt::kOffName, nameField.data(), std::min<size_t>(nameField.size(), fmt::kNameField));
  EncodeRecordNumber(rec + fmt::kOffSire, sire);
  EncodeRecordNumber(rec + fmt::kOffDam, dam);
  EncodeRecordNumber(rec + fmt::kOffPrev, prev);
  EncodeRecordNumber(rec + fmt::kOffNext, next);
  // Low byte first: 1995 (0x07CB) is stored as CB 07.
  rec[fmt::kOffYear] = uint8_t(year);
  rec[fmt::kOffYear + 1] = uint8_t(year >> 8);
}

// A file written through one buffered stream; Close reports any failure.
class COutFile {
 public:
  bool Open(const std::string& path, std::string* error) {
    m_path = path;
    m_file.reset(std::fopen(path.c_str(), "wb"));
    if (!m_file) {
      SetError(error, FileError(true, path, errno));
      return false;
    }
    std::setvbuf(m_file.get(), nullptr, _IOFBF, kBufferBytes);
    return true;
  }
  void Write(const void* data, size_t n) {
    if (m_file && std::fwrite(data, 1, n, m_file.get()) != n) m_failed = true;
  }
  bool Close(std::string* error) {
    bool ok = !m_failed && std::fflush(m_file.get()) == 0 && !std::ferror(m_file.get());
    int err = errno;
    if (std::fclose(m_file.release()) != 0) ok = false;
    if (!ok) SetError(error, FileError(false, m_path, err));
    return ok;
  }

 private:
  static constexpr size_t kBufferBytes = 256 * 1024;
  // Runs only when the object goes away without Close, so that the stream does not leak.
  struct CCloser {
    void operator()(std::FILE* f) const { if (f) std::fclose(f); }
  };
  std::string m_path;
  std::unique_ptr<std::FILE, CCloser> m_file;
  bool m_failed = false;
};

// The previous and next record of a record in the chain.
struct CLinks {
  uint32_t prev = 0, next = 0;
};

// The rank of a name's first byte in chain order: the Latin letters, the
// katakana 0xB1 to 0xDD, then every other byte in byte order; so a rank
// below kSlotOther is the name's slot, and the other names share that slot.
struct CFirstByteRanks {
  uint8_t rank[256] = {};
  CFirstByteRanks() {
    int next = 0;
    for (int b = 'a'; b <= 'z'; ++b) rank[b] = uint8_t(next++);
    for (int b = 0xB1; b <= 0xDD; ++b) rank[b] = uint8_t(next++);
    for (int b = 0; b < 256; ++b)
      if (SlotOfName(std::string(1, char(b))) == fmt::kSlotOther) rank[b] = uint8_t(next++);
  }
};
const CFirstByteRanks kFirstByte;

uint64_t BigEndian(const unsigned char* p) {
  uint64_t w = 0;
  for (int i = 0; i < 8; ++i) w = w << 8 | p[i];
  return w;
}

// A record's place in the chain order in 32 bytes, so that the sort reads
// no name: the name's 25 bytes padded with blanks (the first as its rank),
// then its length (the shorter of two names equal when padded comes
// first), then the record number. Compared word by word it orders as
// CompareChainOrder does.
struct CChainKey {
  uint64_t word[4];

  CChainKey(std::string_view name, uint32_t record) {
    unsigned char padded[32];
    std::memset(padded, 0x20, sizeof padded);
    if (!name.empty()) std::memcpy(padded, name.data(), std::min<size_t>(name.size(), fmt::kNameField));
    padded[0] = kFirstByte.rank[padded[0]];
    for (int i = 0; i < 3; ++i) word[i] = BigEndian(padded + 8 * i);
    word[3] = uint64_t(padded[24]) << 56 | uint64_t(name.size()) << 48 | record;
  }
  bool operator<(const CChainKey& other) const {
    for (int i = 0; i < 4; ++i)
      if (word[i] != other.word[i]) return word[i] < other.word[i];
    return false;
  }
  uint32_t Record() const { return uint32_t(word[3] & kMaxRecordNumber); }
  int Slot() const { return std::min(int(word[0] >> 56), fmt::kSlotOther); }
};

// Byte `depth` (0 to 31) of a key.
unsigned ByteOf(const CChainKey& key, unsigned depth) {
  return unsigned(key.word[depth / 8] >> (56 - 8 * (depth % 8))) & 0xFF;
}

// Sorts keys whose bytes before `depth` are the same: parted by byte
// `depth` through `spare` (at least as long), then each part by the bytes after,
// until a part is small enough to sort by comparison. A pass reads one
// stream and writes 256, and the parts soon fit in the cache: no pass
// reads or writes all over a large array, as a sort of all the keys by
// comparison would.
void RadixSort(CChainKey* keys, CChainKey* spare, size_t n, unsigned depth) {
  constexpr size_t kSmall = 64;
  while (n > kSmall && depth < sizeof(CChainKey)) {
    size_t start[257] = {};
    for (size_t i = 0; i < n; ++i) ++start[ByteOf(keys[i], depth) + 1];
    if (std::find(start + 1, start + 257, n) == start + 257) {
      for (size_t b = 0; b < 256; ++b) start[b + 1] += start[b];
      size_t cursor[256];
      std::copy(start, start + 256, cursor);
      for (size_t i = 0; i < n; ++i) spare[cursor[ByteOf(keys[i], depth)]++] = keys[i];
      std::copy(spare, spare + n, keys);
      for (size_t b = 0; b < 256; ++b)
        if (start[b + 1] - start[b] > 1)
          RadixSort(keys + start[b], spare, start[b + 1] - start[b], depth + 1);
      return;
    }
    ++depth;  // one byte for all (a blank of the padding, say): the next
  }
  std::sort(keys, keys + n);
}

// The keys of records 2 to n + 1 (names by index from 0) in chain order:
// placed by their first byte in two passes over the names (counting, then
// placing), then each part sorted on its own, with a spare array as long as
// the longest part.
template <class NameOf>
HugeVector<CChainKey> SortedChain(size_t n, NameOf nameOf) {
  size_t start[257] = {};
  for (size_t i = 0; i < n; ++i) ++start[ByteOf(CChainKey(nameOf(i).substr(0, 1), 0), 0) + 1];
  size_t longest = 0;
  for (size_t b = 0; b < 256; ++b) {
    longest = std::max(longest, start[b + 1]);
    start[b + 1] += start[b];
  }
  size_t cursor[256];
  std::copy(start, start + 256, cursor);
  HugeVector<CChainKey> keys(n, CChainKey({}, 0));
  for (size_t i = 0; i < n; ++i) {
    const CChainKey key(nameOf(i), uint32_t(i + 2));
    keys[cursor[ByteOf(key, 0)]++] = key;
  }
  HugeVector<CChainKey> spare(longest, CChainKey({}, 0));
  for (size_t b = 0; b < 256; ++b)
    RadixSort(keys.data() + start[b], spare.data(), start[b + 1] - start[b], 1);
  return keys;
}

}  // namespace

bool CheckStoredName(std::string_view name, std::string* error) {
  if (name.empty()) {
    SetError(error, _("empty name"));
    return false;
  }
  if (name.size() > fmt::kNameField) {
    SetError(error, tools::Subst(_("name %1 is %2 bytes long; at most 25 bytes fit"),
                                 {Shown(name), std::to_string(name.size())}));
    return false;
  }
  if (name.find('\0') != std::string_view::npos) {
    SetError(error, tools::Subst(_("name %1 contains a zero byte"), {Shown(name)}));
    return false;
  }
  unsigned char c = static_cast<unsigned char>(name[0]);
  const char* why = nullptr;
  if (c >= 'A' && c <= 'Z') why = N_("a capital letter (English names are stored in lower case)");
  else if ((c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E)) why = N_("one of the signs [ \\ ] ^ _ ` { | } ~");
  else if ((c >= 0xA1 && c <= 0xB0) || c == 0xDE || c == 0xDF)
    why = N_("a half-width sign, small kana, prolonged-sound or voicing mark");
  if (why) {
    SetError(error, tools::Subst(_("name %1 begins with %2, so the lookup could never reach it"),
                                 {Shown(name), _(why)}));
    return false;
  }
  return true;
}

// Small Latin letters and the half-width kana 0xB1 to 0xDD have a slot for each first byte. All
// else, such as two-byte characters or an empty name, shares kSlotOther.
int SlotOfName(std::string_view name) {
  if (name.empty()) return fmt::kSlotOther;
  unsigned char c = static_cast<unsigned char>(name[0]);
  if (c >= 'a' && c <= 'z') return c - fmt::kLatinSlotBase;
  if (c >= 0xB1 && c <= 0xDD) return c - fmt::kKanaSlotBase;
  return fmt::kSlotOther;
}

int CompareChainOrder(std::string_view a, std::string_view b) {
  // Sections go before bytes because plain byte order would disagree with the slots: the lead byte
  // 0x96 is below the kana 0xB1, yet its name belongs after the kana.
  int sa = SectionOf(a), sb = SectionOf(b);
  if (sa != sb) return sa < sb ? -1 : 1;
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The shorter name is compared as if padded with blanks: "ab" and "ab c" tie on the third
    // byte, then 0x20 against 'c' puts "ab" first.
    unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0x20;
    unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0x20;
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // Equal when padded ("ab" and "ab "): the shorter first, so the order is total.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

void CDatabaseBuilder::AddHorse(const HorseInput& horse) {
  auto parent = [&](const std::string& name) {
    return name.empty() || IsUnregistered(name) ? CNamePool::kNone : m_pool.Intern(name);
  };
  const uint32_t name = m_pool.Intern(horse.name);
  const uint32_t sire = parent(horse.sire);
  AddHorseById(horse.category, name, horse.year, sire, parent(horse.dam));
}

void CDatabaseBuilder::AddHorse(int category, std::string name, uint16_t year,
                                std::string sire, std::string dam) {
  AddHorse(HorseInput{category, std::move(name), year, std::move(sire), std::move(dam)});
}

void CDatabaseBuilder::AddHorseById(int category, uint32_t name, uint16_t year, uint32_t sire,
                                    uint32_t dam) {
  if (m_bLaidOut) ClearLayout();
  if (category < 0 || category > 2) {
    if (m_badCategory.entry == SIZE_MAX)
      m_badCategory = CBadCategory{m_aEntryCategory.size(), category, name};
    m_aEntryCategory.push_back(kBadCategory);
    return;
  }
  m_aEntryCategory.push_back(uint8_t(category));
  m_aRecord[category].push_back(CRecord{name, sire, dam, year});
  ++m_nAdded[category];
}

void CDatabaseBuilder::ClearLayout() {
  for (int c = 0; c < 3; ++c) {
    m_aRecord[c].truncate(m_nAdded[c]);
    HugeVector<uint32_t>().swap(m_aNumberOf[c]);
  }
  m_bLaidOut = false;
}

// Gives every horse its record number (record 1 is "未登録", then the horses
// in the order added, then parents that were named but not added) and
// links the parents; faults are found in the order the horses were added.
bool CDatabaseBuilder::Layout(std::string* error) {
  ClearLayout();
  const uint32_t unregistered = m_pool.Intern(fmt::kUnregistered);
  for (int c = 0; c < 3; ++c) {
    m_aNumberOf[c].assign(m_pool.Size(), 0);
    m_aNumberOf[c][unregistered] = 1;
  }
  std::string why;
  size_t next[3] = {};
  for (size_t e = 0; e < m_aEntryCategory.size(); ++e) {
    const int c = m_aEntryCategory[e];
    if (c == kBadCategory) {
      SetError(error, tools::Subst(_("horse %1: category %2 is not 0, 1 or 2"),
                                   {Shown(m_pool.Name(m_badCategory.name)),
                                    std::to_string(m_badCategory.category)}));
      return false;
    }
    const CRecord& r = m_aRecord[c][next[c]++];
    const std::string_view name = m_pool.Name(r.name);
    if (r.name == unregistered) {
      SetError(error, tools::Subst(_("the name %1 is reserved for unknown ancestors"), {Shown(name)}));
      return false;
    }
    if (!CheckStoredName(name, &why)) {
      SetError(error, tools::Subst(_(kCategoryFault[c]), {why}));
      return false;
    }
    uint32_t& number = m_aNumberOf[c][r.name];
    if (number != 0) {
      SetError(error, tools::Subst(_(kAddedTwice[c]), {Shown(name)}));
      return false;
    }
    number = uint32_t(next[c]) + 1;
  }
  if (!LinkParents(error)) return false;
  for (int c = 0; c < 3; ++c) {
    if (m_aRecord[c].size() + 1 > kMaxRecordNumber) {
      SetError(error, tools::Subst(_(kTooMany[c]), {std::to_string(m_aRecord[c].size() + 1)}));
      return false;
    }
  }
  m_bLaidOut = true;
  return true;
}

// Parents are looked up by name in the stallion and broodmare files; a
// parent not added gets a record of its own, with unknown parents and no year.
bool CDatabaseBuilder::LinkParents(std::string* error) {
  std::string why;
  size_t next[3] = {};
  for (size_t e = 0; e < m_aEntryCategory.size(); ++e) {
    const int c = m_aEntryCategory[e];
    const CRecord horse = m_aRecord[c][next[c]++];
    const uint32_t parent[2] = {horse.sire, horse.dam};
    for (int p = 0; p < 2; ++p) {
      if (parent[p] == CNamePool::kNone) continue;
      uint32_t& number = m_aNumberOf[p][parent[p]];
      if (number != 0) continue;
      if (!CheckStoredName(m_pool.Name(parent[p]), &why)) {
        SetError(error, tools::Subst(p == 0 ? _("sire of %1: %2") : _("dam of %1: %2"),
                                     {Shown(m_pool.Name(horse.name)), why}));
        return false;
      }
      m_aRecord[p].push_back(CRecord{parent[p], CNamePool::kNone, CNamePool::kNone, 0});
      number = uint32_t(m_aRecord[p].size()) + 1;
    }
  }
  return true;
}

uint32_t CDatabaseBuilder::NumberOf(int category, uint32_t id) const {
  return id == CNamePool::kNone ? 1 : m_aNumberOf[category][id];
}

// The chain: every name but "未登録" in chain order, then "未登録", linked
// in a circle; slot k names the first record whose slot is k or later, or
// the chain's first record when there is none. Slots only grow along the
// chain.
bool CDatabaseBuilder::WriteCategory(const std::string& dir, int category, std::string* error) const {
  const CBlockArray<CRecord>& records = m_aRecord[category];
  const size_t n = records.size();
  HugeVector<CLinks> links(n + 1);
  std::vector<uint32_t> slots(fmt::kSlotCount);
  {
    // The links go first to 4096 parts by the low bits of the record
    // number, in the chain's order, and from there to their records: each
    // step writes to a few thousand places in turn, where writing each
    // record's links straight from the chain would write all over a large
    // array.
    constexpr uint32_t kPartBits = 12, kParts = 1 << kPartBits;
    std::vector<size_t> cursor(kParts + 1, 0);
    for (uint32_t number = 1; number <= n + 1; ++number) ++cursor[(number & (kParts - 1)) + 1];
    for (uint32_t part = 0; part < kParts; ++part) cursor[part + 1] += cursor[part];
    struct CLinked {
      uint32_t record;
      CLinks links;
    };
    HugeVector<CLinked> parted(n + 1);
    {
      const HugeVector<CChainKey> chain =
          SortedChain(n, [&](size_t i) { return m_pool.Name(records[i].name); });
      // Place k of the chain; place n is "未登録".
      auto at = [&](size_t k) { return k < n ? chain[k].Record() : 1u; };
      for (size_t k = 0; k <= n; ++k) {
        const uint32_t record = at(k);
        parted[cursor[record & (kParts - 1)]++] =
            CLinked{record, CLinks{at(k == 0 ? n : k - 1), at(k == n ? 0 : k + 1)}};
      }
      auto slotAt = [&](size_t k) { return k < n ? chain[k].Slot() : SlotOfName(fmt::kUnregistered); };
      size_t k = 0;
      for (int s = 0; s < fmt::kSlotCount; ++s) {
        while (k <= n && slotAt(k) < s) ++k;
        slots[s] = at(k <= n ? k : 0);
      }
    }
    for (const CLinked& linked : parted) links[linked.record - 1] = linked.links;
  }
  COutFile pro;
  if (!pro.Open(dir + "/" + fmt::kRecordFile[category], error)) return false;
  unsigned char rec[fmt::kRecordSize];
  const std::string_view unregistered = fmt::kUnregistered;
  EncodeRecord(rec, uint8_t(unregistered.size()), unregistered, 1, 1, links[0].prev, links[0].next, 0);
  pro.Write(rec, sizeof rec);
  for (size_t i = 0; i < n; ++i) {
    const CRecord& r = records[i];
    const std::string_view name = m_pool.Name(r.name);
    EncodeRecord(rec, uint8_t(name.size()), name, NumberOf(0, r.sire), NumberOf(1, r.dam),
                 links[i + 1].prev, links[i + 1].next, r.year);
    pro.Write(rec, sizeof rec);
  }
  if (!pro.Close(error)) return false;
  std::string datPath = dir + "/" + fmt::kIndexFile[category];
  if (WriteRawIndexFile(datPath, slots)) return true;
  SetError(error, FileError(false, datPath, errno));
  return false;
}

bool CDatabaseBuilder::Write(const std::string& dir, std::string* error) {
  // All three categories are laid out before a file is opened, so a rejected name leaves existing
  // files as they were. The partial layout is dropped, and lookups then find nothing.
  if (!Layout(error)) {
    ClearLayout();
    return false;
  }
  for (int c = 0; c < 3; ++c)
    if (!WriteCategory(dir, c, error)) return false;
  return true;
}

uint32_t CDatabaseBuilder::RecordNumberOf(int category, const std::string& name) const {
  if (category < 0 || category > 2 || !m_bLaidOut) return 0;
  uint32_t id = m_pool.Find(name);
  return id < m_aNumberOf[category].size() ? m_aNumberOf[category][id] : 0;
}

// Byte offset in the record file. UINT32_MAX marks a missing name, because 0 is the position of
// record 1.
uint32_t CDatabaseBuilder::PositionOf(int category, const std::string& name) const {
  uint32_t number = RecordNumberOf(category, name);
  return number == 0 ? UINT32_MAX : (number - 1) * fmt::kRecordSize;
}

uint32_t CDatabaseBuilder::RecordCount(int category) const {
  if (category < 0 || category > 2 || !m_bLaidOut) return 0;
  return uint32_t(m_aRecord[category].size()) + 1;
}

// Writes the fields as given, without the name checks or linking of the builder; a name field
// longer than kNameField is cut.
bool WriteRawRecordFile(const std::string& path, const std::vector<RawRecord>& records) {
  COutFile out;
  if (!out.Open(path, nullptr)) return false;
  unsigned char rec[fmt::kRecordSize];
  for (const RawRecord& r : records) {
    EncodeRecord(rec, r.length, r.nameField, r.sire, r.dam, r.prev, r.next, r.year);
    out.Write(rec, sizeof rec);
  }
  return out.Close(nullptr);
}

// WriteCategory uses this too, so built and raw index files share one slot format.
bool WriteRawIndexFile(const std::string& path, const std::vector<uint32_t>& slotRecordNumbers) {
  COutFile out;
  if (!out.Open(path, nullptr)) return false;
  unsigned char slot[fmt::kSlotSize];
  for (uint32_t number : slotRecordNumbers) {
    std::memset(slot, 0, sizeof slot);
    EncodeRecordNumber(slot, number);
    out.Write(slot, sizeof slot);
  }
  return out.Close(nullptr);
}

}  // namespace zelkova::build
