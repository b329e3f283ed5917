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
#include <string>
#include <string_view>
#include <vector>

#include "dbbuild/name_pool.h"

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
  // The names of the horses and their parents, by id.
  CNamePool& Names() { return m_pool; }
  // Adds a horse whose name and parents are ids of Names(); a parent of
  // CNamePool::kNone is unknown.
  void AddHorseById(int category, uint32_t name, uint16_t year, uint32_t sire, uint32_t dam);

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
  // A record after "未登録" (record 1): the horses of the category in the
  // order added, then the parents named but not added.
  struct CRecord {
    uint32_t name;       // pool id
    uint32_t sire, dam;  // pool ids; kNone = unknown
    uint16_t year;
  };
  // The first horse added with a category other than 0, 1 or 2.
  struct CBadCategory {
    size_t entry = SIZE_MAX;
    int category = 0;
    uint32_t name = 0;
  };
  void ClearLayout();
  bool Layout(std::string* error);
  bool LinkParents(std::string* error);
  bool WriteCategory(const std::string& dir, int category, std::string* error) const;
  uint32_t NumberOf(int category, uint32_t id) const;

  CNamePool m_pool;
  CBlockArray<uint8_t> m_aEntryCategory;  // of each horse, in the order added
  CBadCategory m_badCategory;
  CBlockArray<CRecord> m_aRecord[3];
  size_t m_nAdded[3] = {};               // records that are horses added
  HugeVector<uint32_t> m_aNumberOf[3];   // pool id -> record number, 0 = none
  bool m_bLaidOut = false;
};

// Checks that `name` (stored form) can be kept in a record and found by the
// lookup: 1 to 25 bytes, no zero byte, and a first byte that is a
// lower-case letter, a katakana 0xB1 to 0xDD, or one of the "other" names
// (digit, sign below "@", double-byte character). On failure *error says why.
bool CheckStoredName(std::string_view name, std::string* error);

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
