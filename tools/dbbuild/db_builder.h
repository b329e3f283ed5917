// Builds the six database files from horses given by name, the way the
// real database is laid out: 83-byte records, the name chain in name order
// (Latin, then katakana, then every other name), index slots, and a
// "未登録" record for unknown parents. Tests build their fixtures with it;
// zelkova-mkdb builds the demo database with it.
//
// All names are Shift-JIS bytes in their stored form (English lower case,
// half-width katakana). Sires name horses of category 0, dams horses of
// category 1; a parent that is named but not added gets its own record
// with unknown parents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelkova::build {

struct HorseInput {
  int category = 0;       // HorseCategory
  std::string name;       // stored form, Shift-JIS, at most 25 bytes
  uint16_t year = 0;      // 0 = none
  std::string sire;       // stallion name; empty = unknown ("未登録")
  std::string dam;        // broodmare name; empty = unknown
};

class CDatabaseBuilder {
 public:
  // Adds a horse. A second horse with the same name in the same category is
  // an error reported by Write.
  void AddHorse(const HorseInput& horse);
  void AddHorse(int category, std::string name, uint16_t year = 0,
                std::string sire = "", std::string dam = "");

  // Lays out and writes NEWB0-2.PRO and NEWA3-5.DAT into `dir` (which must
  // exist). Returns false with a message in *error on a name over 25
  // bytes, a name the lookup could never reach, or a duplicate.
  bool Write(const std::string& dir, std::string* error = nullptr);

  // After Write: the record position of `name` in `category`'s record file,
  // or UINT32_MAX when there is no such horse.
  uint32_t PositionOf(int category, const std::string& name) const;
  // After Write: the record number (1-based) of `name`, 0 when none.
  uint32_t RecordNumberOf(int category, const std::string& name) const;
  // After Write: the number of records in `category`'s file.
  uint32_t RecordCount(int category) const;

 private:
  // Every distinct name once, in stable storage: a million horses and
  // their parents' names are held once each, not once per mention.
  class CNamePool {
   public:
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t Intern(std::string_view name);
    uint32_t Find(std::string_view name) const;
    std::string_view Name(uint32_t id) const { return m_aName[id]; }
    uint32_t Size() const { return uint32_t(m_aName.size()); }

   private:
    std::vector<std::unique_ptr<char[]>> m_aChunk;
    size_t m_nChunkUsed = 0, m_nChunkSize = 0;
    std::vector<std::string_view> m_aName;
    std::unordered_map<std::string_view, uint32_t> m_mapId;
  };
  struct CEntry {
    int category;
    uint32_t name, sire, dam;  // pool ids; kNone = unknown parent
    uint16_t year;
  };
  struct CRecord {
    uint32_t name;               // pool id
    uint16_t year = 0;
    uint32_t sire = 1, dam = 1;  // record numbers; 1 = "未登録"
    uint32_t prev = 0, next = 0;
  };
  void ClearLayout();
  bool Layout(std::string* error);
  bool LinkParents(std::string* error);
  void OrderChain(int category);
  bool WriteCategory(const std::string& dir, int category, std::string* error) const;

  CNamePool m_pool;
  std::vector<CEntry> m_aEntry;                // in the order added
  std::vector<CRecord> m_aRecord[3];           // index = record number - 1
  std::vector<uint32_t> m_aSlot[3];            // record numbers
  std::vector<uint32_t> m_aNumberOf[3];        // pool id -> record number, 0 = none
};

// Checks that `name` (stored form) can be kept in a record and found by the
// lookup: 1 to 25 bytes, no zero byte, and a first byte that is a
// lower-case letter, a katakana 0xB1 to 0xDD, or one of the "other" names
// (digit, sign below "@", double-byte character). On failure *error says why.
bool CheckStoredName(const std::string& name, std::string* error);

// The index slot a stored name belongs to: 0-25 for "a"-"z", 26-70 for
// 0xB1-0xDD, 71 for every other name.
int SlotOfName(std::string_view name);

// Chain order of two stored names: Latin section, katakana section, other
// names; within a section unsigned bytes, the shorter name padded with
// blanks. Negative, zero or positive like strcmp. The "未登録" record is
// not ordered here; the builder puts it last.
int CompareChainOrder(std::string_view a, std::string_view b);

// Low-level writers for damaged fixtures: records and slots exactly as given.
struct RawRecord {
  uint8_t length = 0;          // the length byte as stored (may exceed 25)
  std::string nameField;       // up to 25 bytes; zero-padded
  uint32_t sire = 1, dam = 1;  // record numbers
  uint32_t prev = 0, next = 0; // record numbers
  uint16_t year = 0;
};
bool WriteRawRecordFile(const std::string& path, const std::vector<RawRecord>& records);
bool WriteRawIndexFile(const std::string& path, const std::vector<uint32_t>& slotRecordNumbers);

}  // namespace zelkova::build
