/*
 * Looks up horses, similar names, pedigrees and race records in database files copied whole into
 * strings. Load fills a record string and an index string for each category, and the lookups and
 * the pedigree build then read them without changing them. CMemoryReader does the bounds-checked
 * reads and keeps a failed flag; the name walks test it because their result 0 stands for both no
 * match and a failed read. The race scan works on a string of its own and needs no Load.
 */
#include "memory_db.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "database/db_format.h"
#include "database/name_format.h"
#include "database/similar_names.h"
#include "records/race_record.h"

namespace zelkova::bench {

namespace {

using namespace dbformat;

// The scans compare classes with <= and >=, so the order counts: the two sorted classes come
// first, and the values must agree with CharClass.
enum { kClassKana = 0, kClassLatin = 1, kClassDigitSign = 2, kClassOther = 3 };

bool ReadWhole(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

uint8_t Byte(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

// One category's files, read the way the document reads its files.
class CMemoryReader {
 public:
  CMemoryReader(const CMemoryDatabase& db, int category)
      : m_pro(db.pro[category]), m_dat(db.dat[category]) {}

  bool ReadAt(uint32_t pos, uint32_t offset, void* buf, size_t n) {
    // Added in 64 bits, so a position near the top of 32 bits fails the bounds test instead of
    // wrapping to the start of the file.
    const uint64_t at = uint64_t(pos) + offset;
    if (at + n > m_pro.size()) return Fail();
    std::memcpy(buf, m_pro.data() + at, n);
    return true;
  }
  std::string ReadName(uint32_t pos) {
    ++steps;
    unsigned char field[kNameReadSize];
    if (!ReadAt(pos, kOffLength, field, sizeof field)) return std::string();
    return std::string(DecodeName(field));
  }
  uint32_t ReadLink(uint32_t pos, int bNext) {
    unsigned char n[kRecNumSize];
    if (!ReadAt(pos, bNext ? kOffNext : kOffPrev, n, sizeof n)) return 0;
    return CPedigreeDoc::RecordPosition(n[0], n[1], n[2]);
  }
  uint32_t ReadIndexSlot(int k) {
    const uint64_t at = uint64_t(k) * kSlotSize;
    if (k < 0 || at + kRecNumSize > m_dat.size()) return Fail(), 0;
    const auto* n = reinterpret_cast<const unsigned char*>(m_dat.data() + at);
    return CPedigreeDoc::RecordPosition(n[0], n[1], n[2]);
  }
  uint32_t RecordCount() const { return uint32_t(m_pro.size() / kRecordSize); }
  bool failed = false;
  size_t steps = 0;

 private:
  bool Fail() {
    failed = true;
    return false;
  }
  const std::string& m_pro;
  const std::string& m_dat;
};

void AddCandidate(ICandidateSink& list, const std::string& name, uint32_t pos) {
  int index = list.AddString(" " + name);
  list.SetItemData(index, pos);
}

// Lists each name it passes, whether or not it resembles text, until text itself is found. A kana
// or Latin name or kUnregistered ends the section, but equality is tested first, so typing exactly
// kUnregistered still finds it. The step limit ends a chain that loops.
uint32_t ScanOther(CMemoryReader& r, uint32_t pos, const std::string& text, ICandidateSink& list) {
  const uint32_t limit = r.RecordCount();
  for (uint32_t step = 0; step < limit; ++step) {
    const std::string name = r.ReadName(pos);
    if (r.failed) return 0;
    if (name == text) return pos;
    if (name == kUnregistered) return 0;
    if (!name.empty() && CPedigreeDoc::CharClass(Byte(name, 0)) <= kClassLatin) return 0;
    AddCandidate(list, name, pos);
    pos = r.ReadLink(pos, 1);
    if (r.failed) return 0;
  }
  return 0;
}

// CompareNames steers the walk: 0 is the match, 2 adds a line, 1 ends a forward walk and 3 a
// backward one. A 3 going forward or a 1 going backward is stepped over, as the matching names may
// still lie ahead.
uint32_t ScanSorted(CMemoryReader& r, uint32_t pos, int bForward, const std::string& text,
                    ICandidateSink& list) {
  const uint32_t limit = r.RecordCount();
  for (uint32_t step = 0; step < limit; ++step) {
    const std::string name = r.ReadName(pos);
    if (r.failed) return 0;
    if (name.empty() || CPedigreeDoc::CharClass(Byte(name, 0)) >= kClassDigitSign) return 0;
    const int c = CPedigreeDoc::CompareNames(text, name);
    if (c == 1 && bForward) return 0;
    if (c == 3 && !bForward) return 0;
    if (c == 0) return pos;
    if (c == 2) AddCandidate(list, FormatHorseName(name), pos);
    pos = r.ReadLink(pos, bForward);
    if (r.failed) return 0;
  }
  return 0;
}

}  // namespace

bool CMemoryDatabase::Load(const std::string& dataDir) {
  for (int c = 0; c < kCategoryCount; ++c)
    if (!ReadWhole(dataDir + "/" + kRecordFile[c], &pro[c]) ||
        !ReadWhole(dataDir + "/" + kIndexFile[c], &dat[c]))
      return false;
  return true;
}

uint32_t FindHorseInMemory(const CMemoryDatabase& db, int category, const std::string& text,
                           ICandidateSink& list, size_t* steps) {
  CMemoryReader r(db, category);
  // Writes the count from its destructor, so each return below reports the steps; r is declared
  // earlier and so outlives it.
  struct CountSteps {
    CMemoryReader& r;
    size_t* steps;
    ~CountSteps() {
      if (steps) *steps = r.steps;
    }
  } count{r, steps};
  int cls = text.empty() ? kClassOther : CPedigreeDoc::CharClass(Byte(text, 0));
  const bool lower = !text.empty() && Byte(text, 0) >= 'a' && Byte(text, 0) <= 'z';
  // Latin first bytes outside a to z have no slot of their own and go through kSlotOther and
  // ScanOther.
  if (cls == kClassLatin && !lower) cls = kClassDigitSign;
  int bForward = 1;
  if ((cls == kClassKana || cls == kClassLatin) && text.size() >= 2)
    bForward = CPedigreeDoc::InFirstHalf(Byte(text, 1), cls);
  const uint8_t first = text.empty() ? 0 : Byte(text, 0);
  int slot = kSlotOther;
  if (lower)
    slot = first - kLatinSlotBase;
  else if (cls == kClassKana)
    slot = first - kKanaSlotBase;
  // A backward walk starts from the previous link of the next section's first record, which is the
  // end of this section. If the slot read fails, ReadLink still runs on position 0, but failed
  // stays set and the next line returns.
  uint32_t start = bForward ? r.ReadIndexSlot(slot) : r.ReadLink(r.ReadIndexSlot(slot + 1), 0);
  if (r.failed) return 0;
  if (cls == kClassDigitSign || cls == kClassOther) return ScanOther(r, start, text, list);
  return ScanSorted(r, start, bForward, text, list);
}

std::vector<std::pair<std::string, uint32_t>> SimilarNamesInMemory(const CMemoryDatabase& db,
                                                                   int category,
                                                                   const std::string& text) {
  CSimilarNames similar(text);
  const std::string& pro = db.pro[category];
  const auto* bytes = reinterpret_cast<const unsigned char*>(pro.data());
  for (size_t pos = kRecordSize; pos + kRecordSize <= pro.size(); pos += kRecordSize)
    similar.Consider(DecodeName(bytes + pos + kOffLength), uint32_t(pos));
  return similar.Lines();
}

void BuildPedigreeInMemory(const CMemoryDatabase& db, CPedigreeDoc& doc, uint32_t pos) {
  const int generations = doc.m_nGenerations;
  const uint32_t unreadable = CPedigreeDoc::RecordPosition(0, 0, 0);
  doc.m_nRootCategory = doc.m_nCategory;
  doc.m_aName.clear();
  doc.m_aPos.clear();
  doc.m_aYear.clear();
  doc.m_aDupGroup.clear();
  doc.m_aPos.push_back(pos);
  // m_aPos doubles as the queue of a breadth-first walk: entry i appends its sire and dam as
  // entries 2i+1 and 2i+2. With 5 generations 1+2+4+8+16+32 = 63 entries are read, and the last 32
  // append no parents. A failed read still appends one name and one year, which keeps the indices
  // of the arrays aligned.
  auto readAncestor = [&](int i, int category, int bLast) {
    CMemoryReader r(db, category);
    // A copy, not a reference: the push_back calls below can move the vector, and the position is
    // needed again for the year.
    const uint32_t at = doc.m_aPos[size_t(i)];
    unsigned char head[kAncestorReadSize] = {};
    std::string name;
    uint32_t sire = unreadable, dam = unreadable;
    if (r.ReadAt(at, kOffLength, head, sizeof head)) {
      name = std::string(DecodeName(head));
      const unsigned char* parents = head + 1 + kNameField;
      sire = CPedigreeDoc::RecordPosition(parents[0], parents[1], parents[2]);
      dam = CPedigreeDoc::RecordPosition(parents[4], parents[5], parents[6]);
    }
    if (!bLast) {
      doc.m_aPos.push_back(sire);
      doc.m_aPos.push_back(dam);
    }
    doc.m_aName.push_back(FormatHorseName(name));
    unsigned char year[2] = {};
    doc.m_aYear.push_back(r.ReadAt(at, kOffYear, year, sizeof year) ? DecodeFixed16(year) : 0);
    doc.ConvertRomanSuffix(i);
  };
  readAncestor(0, doc.m_nRootCategory, 0);
  // The history is appended to, not cleared, so a caller that builds repeatedly has to call
  // ClearHistory first.
  doc.m_aHistCategory.push_back(static_cast<uint8_t>(doc.m_nRootCategory));
  doc.m_aHistPos.push_back(doc.m_aPos[0]);
  doc.m_aHistName.push_back(doc.m_aName[0]);
  int i = 1;
  for (int g = 1; g <= generations; ++g) {
    const int last = g == generations;
    for (int k = 0; k < (1 << (g - 1)); ++k) {
      readAncestor(i++, 0, last);
      readAncestor(i++, 1, last);
    }
  }
  doc.m_nCategory = kBroodmare;
  doc.MarkDuplicateAncestors();
}

bool FindRaceRecordInMemory(const std::string& file, const std::string& shownName,
                            RaceResultBlock& block) {
  const std::string target = NormalizeSmallKana(shownName);
  const size_t wanted = shownName.size();
  for (size_t offset = 0; offset < file.size(); offset += kRaceRecordSize) {
    if (uint8_t(file[offset]) != wanted) continue;
    if (wanted > kRaceMaxNameLength || offset + 1 + wanted > file.size()) continue;
    const std::string stored = file.substr(offset + 1, wanted);
    if (FormatHorseName(NormalizeSmallKana(stored)) != target) continue;
    const size_t from = offset + kRaceOffBlock;
    // A file that ends inside the block gives the bytes it has and still counts as found; the rest
    // of block keeps the caller's contents.
    const size_t n = from < file.size() ? std::min<size_t>(kRaceBlockSize, file.size() - from) : 0;
    if (n) std::memcpy(block.data(), file.data() + from, n);
    return true;
  }
  return false;
}

}  // namespace zelkova::bench
