/*
 * Builds the record and index files of three horse categories from horses given by name. AddHorse
 * only interns names and queues entries; Write then runs Layout, which numbers the records, lets
 * LinkParents resolve sires and dams, lets OrderChain sort and index each category, and only after
 * that are files written. Names are therefore checked at Write, not when a horse is added. Record
 * numbers count from 1 and 0 means no record. The lookup methods answer from the latest layout, so
 * they find nothing before Write has run.
 */
#include "dbbuild/db_builder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "database/db_format.h"
#include "dbbuild/csv_reader.h"
#include "platform/codec.h"

namespace zelkova::build {
namespace fmt = zelkova::dbformat;

namespace {

// The largest number that the three bytes of EncodeRecordNumber can carry.
constexpr uint32_t kMaxRecordNumber = 0xFFFFFF;
// The values are also the order of the sections in the chain.
constexpr int kSectionLatin = 0, kSectionKana = 1, kSectionOther = 2;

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
std::string Shown(const std::string& sjis) {
  return "\"" + ShowBytes(sjis, SourceEncoding::kCp932) + "\"";
}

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
    if (!m_file) SetError(error, "cannot create " + path + ": " + std::strerror(errno));
    return m_file != nullptr;
  }
  // A short write is only remembered here, so loops can write on without testing each call; Close
  // turns it into the result.
  void Write(const void* data, size_t n) {
    if (m_file && std::fwrite(data, 1, n, m_file.get()) != n) m_failed = true;
  }
  // Needs an Open that succeeded. Success can be claimed only after the flush, since buffered data
  // may still fail to reach the disk.
  bool Close(std::string* error) {
    bool ok = !m_failed && std::fflush(m_file.get()) == 0 && !std::ferror(m_file.get());
    int err = errno;
    // release() gives up ownership first, so the deleter does not close the stream a second time.
    if (std::fclose(m_file.release()) != 0) ok = false;
    if (!ok) SetError(error, "cannot write " + m_path + ": " + std::strerror(err));
    return ok;
  }

 private:
  // Runs only when the object goes away without Close, so that the stream does not leak.
  struct CCloser {
    void operator()(std::FILE* f) const { if (f) std::fclose(f); }
  };
  std::string m_path;
  std::unique_ptr<std::FILE, CCloser> m_file;
  bool m_failed = false;
};

}  // namespace

// The tests run in order and the first failure is the one described; `error` stays untouched for a
// name that passes.
bool CheckStoredName(const std::string& name, std::string* error) {
  if (name.empty()) {
    SetError(error, "empty name");
    return false;
  }
  if (name.size() > fmt::kNameField) {
    SetError(error, "name " + Shown(name) + " is " + std::to_string(name.size()) +
                        " bytes long; at most 25 bytes fit");
    return false;
  }
  if (name.find('\0') != std::string::npos) {
    SetError(error, "name " + Shown(name) + " contains a zero byte");
    return false;
  }
  // Only the first byte matters from here on, since SlotOfName chooses the slot from it alone.
  unsigned char c = static_cast<unsigned char>(name[0]);
  const char* why = nullptr;
  if (c >= 'A' && c <= 'Z') why = "a capital letter (English names are stored in lower case)";
  else if ((c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E)) why = "one of the signs [ \\ ] ^ _ ` { | } ~";
  else if ((c >= 0xA1 && c <= 0xB0) || c == 0xDE || c == 0xDF)
    why = "a half-width sign, small kana, prolonged-sound or voicing mark";
  if (why) {
    SetError(error, "name " + Shown(name) + " begins with " + why +
                        ", so the lookup could never reach it");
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

uint32_t CDatabaseBuilder::CNamePool::Find(std::string_view name) const {
  auto it = m_mapId.find(name);
  return it == m_mapId.end() ? kNone : it->second;
}

// Returns the same id for equal names, so the layout can compare names by id. Ids count up from 0
// and serve as indexes into m_aName and the number tables.
uint32_t CDatabaseBuilder::CNamePool::Intern(std::string_view name) {
  uint32_t id = Find(name);
  if (id != kNone) return id;
  // A name is never split over two chunks. When the rest of the current one is too small it is
  // left unused, and a name longer than 1 << 20 bytes gets a chunk of its own size.
  if (m_aChunk.empty() || m_nChunkSize - m_nChunkUsed < name.size()) {
    m_nChunkSize = std::max<size_t>(name.size(), 1 << 20);
    m_aChunk.push_back(std::make_unique<char[]>(m_nChunkSize));
    m_nChunkUsed = 0;
  }
  // Growing the list of chunks moves only the pointers, so bytes already stored keep their
  // address.
  char* at = m_aChunk.back().get() + m_nChunkUsed;
  if (!name.empty()) std::memcpy(at, name.data(), name.size());
  m_nChunkUsed += name.size();
  id = uint32_t(m_aName.size());
  m_aName.emplace_back(at, name.size());
  m_mapId.emplace(m_aName.back(), id);
  return id;
}

void CDatabaseBuilder::AddHorse(const HorseInput& horse) {
  // An empty parent name and the reserved one both mean unknown; neither makes LinkParents add a
  // record.
  auto parent = [&](const std::string& name) {
    return name.empty() || IsUnregistered(name) ? CNamePool::kNone : m_pool.Intern(name);
  };
  m_aEntry.push_back(CEntry{horse.category, m_pool.Intern(horse.name), parent(horse.sire),
                            parent(horse.dam), horse.year});
}

void CDatabaseBuilder::AddHorse(int category, std::string name, uint16_t year,
                                std::string sire, std::string dam) {
  AddHorse(HorseInput{category, std::move(name), year, std::move(sire), std::move(dam)});
}

// Keeps the queued horses and the name pool, so a later Write can lay everything out again.
void CDatabaseBuilder::ClearLayout() {
  for (int c = 0; c < 3; ++c) {
    m_aRecord[c].clear();
    m_aSlot[c].clear();
    m_aNumberOf[c].clear();
  }
}

// Gives every horse its record number (record 1 is "未登録", then the horses
// in the order added, then parents that were named but not added), links the
// parents, orders the chain and fills the index slots.
bool CDatabaseBuilder::Layout(std::string* error) {
  static const char* const kCategoryName[3] = {"stallion", "broodmare", "horse in training"};
  ClearLayout();
  const uint32_t unregistered = m_pool.Intern(fmt::kUnregistered);
  // Starts at 1 for the reserved record. This is only a size to reserve: parents added later may
  // exceed it, and entries with a bad category are passed over until the loop below reports them.
  size_t perCategory[3] = {1, 1, 1};
  for (const CEntry& e : m_aEntry)
    if (e.category >= 0 && e.category <= 2) ++perCategory[e.category];
  for (int c = 0; c < 3; ++c) {
    // Indexed by name id, with 0 for no record. The pool must be complete by now, which is why the
    // reserved name is interned above; nothing below adds names to it.
    m_aNumberOf[c].assign(m_pool.Size(), 0);
    m_aRecord[c].reserve(perCategory[c]);
    m_aRecord[c].push_back(CRecord{unregistered});
    m_aNumberOf[c][unregistered] = 1;
  }
  std::string why;
  for (const CEntry& e : m_aEntry) {
    const std::string name(m_pool.Name(e.name));
    if (e.category < 0 || e.category > 2) {
      SetError(error, "horse " + Shown(name) + ": category " + std::to_string(e.category) +
                          " is not 0, 1 or 2");
      return false;
    }
    if (e.name == unregistered) {
      SetError(error, "the name " + Shown(name) + " is reserved for unknown ancestors");
      return false;
    }
    if (!CheckStoredName(name, &why)) {
      SetError(error, std::string(kCategoryName[e.category]) + " " + why);
      return false;
    }
    // The table is kept for each category, so the same name may appear once in each of them.
    uint32_t& number = m_aNumberOf[e.category][e.name];
    if (number != 0) {
      SetError(error, std::string(kCategoryName[e.category]) + " " + Shown(name) + " is added twice");
      return false;
    }
    // Taken before the push: with only the reserved record present the size is 1, so the first
    // horse becomes record 2.
    number = uint32_t(m_aRecord[e.category].size()) + 1;
    m_aRecord[e.category].push_back(CRecord{e.name, e.year});
  }
  // Must follow the numbering of all horses; otherwise a parent added further down the list would
  // get a second record. It may also add records, so the size check and the sorting wait for it.
  if (!LinkParents(error)) return false;
  for (int c = 0; c < 3; ++c) {
    if (m_aRecord[c].size() > kMaxRecordNumber) {
      SetError(error, std::string(kCategoryName[c]) + " file would hold " +
                          std::to_string(m_aRecord[c].size()) + " records; at most 16777215 fit");
      return false;
    }
    OrderChain(c);
  }
  return true;
}

// Parents are looked up by name in the stallion and broodmare files; a
// parent not added gets a record of its own, with unknown parents and no year.
bool CDatabaseBuilder::LinkParents(std::string* error) {
  std::string why;
  // Next index in each category, past the reserved record at 0. Walking the entries in the same
  // order as Layout finds each horse's record again; records added for parents go behind all the
  // horses and do not disturb this.
  size_t next[3] = {1, 1, 1};
  for (const CEntry& e : m_aEntry) {
    // An index, not a reference: adding a parent record below may grow
    // this category's vector and move its records.
    const size_t index = next[e.category]++;
    const uint32_t parent[2] = {e.sire, e.dam};
    for (int p = 0; p < 2; ++p) {
      if (parent[p] == CNamePool::kNone) continue;
      // `p` doubles as the category: sires are looked up among the stallions (0), dams among the
      // broodmares (1). The reference stays valid because the number tables do not grow here.
      uint32_t& number = m_aNumberOf[p][parent[p]];
      if (number == 0) {
        if (!CheckStoredName(std::string(m_pool.Name(parent[p])), &why)) {
          SetError(error, std::string(p == 0 ? "sire" : "dam") + " of " +
                              Shown(std::string(m_pool.Name(e.name))) + ": " + why);
          return false;
        }
        number = uint32_t(m_aRecord[p].size()) + 1;
        m_aRecord[p].push_back(CRecord{parent[p]});
      }
      // Taken only now, after any push_back above.
      CRecord& rec = m_aRecord[e.category][index];
      (p == 0 ? rec.sire : rec.dam) = number;
    }
  }
  return true;
}

// The chain: every name but "未登録" in chain order, then "未登録", linked
// in a circle; slot k names the first record whose slot is k or later, or
// the chain's first record when there is none. Slots only grow along the
// chain.
void CDatabaseBuilder::OrderChain(int c) {
  std::vector<CRecord>& recs = m_aRecord[c];
  std::vector<uint32_t> chain(recs.size() - 1);
  // Holds record numbers, not indexes: the first horse is 2, and number n is found at recs[n - 1].
  for (size_t i = 0; i < chain.size(); ++i) chain[i] = uint32_t(i + 2);
  // Names within a category are distinct, so no two compare equal and the result does not depend
  // on the sort's handling of ties.
  std::sort(chain.begin(), chain.end(), [&](uint32_t a, uint32_t b) {
    return CompareChainOrder(m_pool.Name(recs[a - 1].name), m_pool.Name(recs[b - 1].name)) < 0;
  });
  chain.push_back(1);
  // The modulo closes the circle: chain 3, 2, 1 gives record 3 the prev 1 and the next 2. A
  // category with the reserved record alone links it to itself.
  for (size_t i = 0; i < chain.size(); ++i) {
    recs[chain[i] - 1].prev = chain[(i + chain.size() - 1) % chain.size()];
    recs[chain[i] - 1].next = chain[(i + 1) % chain.size()];
  }
  m_aSlot[c].assign(fmt::kSlotCount, chain.front());
  size_t i = 0;
  // `i` never moves back, as both slots and chain rise. With names only under 'a' and 'd', the
  // slots of 'b', 'c' and 'd' all receive the first 'd' record.
  for (int k = 0; k < fmt::kSlotCount; ++k) {
    while (i < chain.size() && SlotOfName(m_pool.Name(recs[chain[i] - 1].name)) < k) ++i;
    if (i < chain.size()) m_aSlot[c][k] = chain[i];
  }
}

bool CDatabaseBuilder::WriteCategory(const std::string& dir, int category, std::string* error) const {
  COutFile pro;
  if (!pro.Open(dir + "/" + fmt::kRecordFile[category], error)) return false;
  unsigned char rec[fmt::kRecordSize];
  // Written in number order, so record n starts at (n - 1) * kRecordSize, the offset PositionOf
  // returns.
  for (const CRecord& r : m_aRecord[category]) {
    std::string_view name = m_pool.Name(r.name);
    EncodeRecord(rec, uint8_t(name.size()), name, r.sire, r.dam, r.prev, r.next, r.year);
    pro.Write(rec, sizeof rec);
  }
  if (!pro.Close(error)) return false;
  std::string datPath = dir + "/" + fmt::kIndexFile[category];
  if (WriteRawIndexFile(datPath, m_aSlot[category])) return true;
  SetError(error, "cannot write " + datPath + ": " + std::strerror(errno));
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
  if (category < 0 || category > 2) return 0;
  uint32_t id = m_pool.Find(name);
  // The bound also covers names interned after the latest layout, whose ids lie past the end of
  // the table.
  return id < m_aNumberOf[category].size() ? m_aNumberOf[category][id] : 0;
}

// Byte offset in the record file. UINT32_MAX marks a missing name, because 0 is the position of
// record 1.
uint32_t CDatabaseBuilder::PositionOf(int category, const std::string& name) const {
  uint32_t number = RecordNumberOf(category, name);
  return number == 0 ? UINT32_MAX : (number - 1) * fmt::kRecordSize;
}

uint32_t CDatabaseBuilder::RecordCount(int category) const {
  if (category < 0 || category > 2) return 0;
  return uint32_t(m_aRecord[category].size());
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
