// Finding a horse by the beginning of its name: jump through the index to
// the first character's section of the name chain, walk it, list the
// names that begin with the typed text, return the exact match.
//
// Damaged files end a walk cleanly: a failed read (record number 0, a
// position past the end, a missing file, a short read) stops it with "not
// found", no walk takes more steps than the record file has records, and a
// walk stops at the first record it reaches a second time, so a chain that
// loops can neither hang it nor list a horse twice.
#include <vector>

#include "database/db_format.h"
#include "database/name_format.h"
#include "database/pedigree_doc.h"

namespace zelkova {

namespace {

using namespace dbformat;

enum { kClassKana = 0, kClassLatin = 1, kClassDigitSign = 2, kClassOther = 3 };

inline uint8_t Byte(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

bool IsLowerLatin(uint8_t b) { return b >= 'a' && b <= 'z'; }

// The class a walk works with. Class-1 bytes other than "a" to "z" (upper
// case and the signs [ \ ] ^ _ ` { | } ~) have no slot of their own: they
// are looked up like class 2, among the other names from slot 71.
int LookupClass(const std::string& text) {
  if (text.empty()) return kClassOther;
  int cls = CPedigreeDoc::CharClass(Byte(text, 0));
  if (cls == kClassLatin && !IsLowerLatin(Byte(text, 0))) return kClassDigitSign;
  return cls;
}

// Closes both file sets on every way out of the lookup.
class CFileSetsCloser {
 public:
  explicit CFileSetsCloser(CPedigreeDoc& doc) : m_doc(doc) {}
  ~CFileSetsCloser() {
    m_doc.CloseProFiles();
    m_doc.CloseDatFiles();
  }
  CFileSetsCloser(const CFileSetsCloser&) = delete;
  CFileSetsCloser& operator=(const CFileSetsCloser&) = delete;

 private:
  CPedigreeDoc& m_doc;
};

// Position 0 is the lookup's "not found": a line carrying it could never
// be chosen, so a damaged chain that leads there adds none.
void AddCandidate(ICandidateSink& list, const std::string& name, uint32_t pos) {
  if (pos == 0) return;
  int index = list.AddString(" " + name);
  list.SetItemData(index, pos);
}

// What a walk does after looking at one record's name.
enum class Step { kNext, kFound, kStop };

// The records a walk has reached, one bit per whole record of the file.
// Positions are multiples of the record size; one past the whole records
// (a cut last record) is not tracked, and its read fails or ends the walk
// as any other record's does.
class CVisited {
 public:
  explicit CVisited(uint32_t records) : m_seen(records, false) {}
  // True the first time `pos` is met.
  bool FirstVisit(uint32_t pos) {
    const uint32_t n = pos / kRecordSize;
    if (n >= m_seen.size()) return true;
    if (m_seen[n]) return false;
    m_seen[n] = true;
    return true;
  }

 private:
  std::vector<bool> m_seen;
};

// The one walk along the name chain of record file `category` of `limit`
// records, from `start`, by the next links when `bNext` and by the previous ones
// otherwise. `look` sees each record's name and says whether to go on, stop
// with the record found, or stop with nothing. The walk also stops with
// nothing at a failed read, after `limit` steps, and at the first record it
// reaches a second time.
template <class Look>
uint32_t WalkNameChain(CPedigreeDoc& doc, HorseCategory category, uint32_t start, int bNext,
                       uint32_t limit, Look look) {
  doc.ClearReadFailed();
  CVisited visited(limit);
  uint32_t pos = start;
  for (uint32_t step = 0; step < limit && visited.FirstVisit(pos); ++step) {
    const std::string name = doc.ReadName(category, pos);
    if (doc.ReadFailed()) return 0;
    switch (look(name, pos)) {
      case Step::kFound:
        return pos;
      case Step::kStop:
        return 0;
      case Step::kNext:
        break;
    }
    pos = doc.ReadLink(category, pos, bNext);
    if (doc.ReadFailed()) return 0;
  }
  return 0;
}

}  // namespace

int CPedigreeDoc::CharClass(uint8_t b) {
  if (b >= 0xA1 && b <= 0xDF) return kClassKana;
  if (b >= 0x41 && b <= 0x7E) return kClassLatin;
  if (b >= 0x20 && b <= 0x3F) return kClassDigitSign;
  return kClassOther;
}

int CPedigreeDoc::InFirstHalf(uint8_t second, int cls) {
  if (cls == kClassKana && second > 0xC9) return 0;   // from "ﾊ" on, sound marks included
  if (cls == kClassLatin && second > 0x6D) return 0;  // from "n" on
  return 1;
}

uint32_t CPedigreeDoc::LookupIndex(HorseCategory category, uint8_t first, int bForward) {
  int slot = kSlotOther;  // digits, signs, double-byte and the slotless class-1 bytes
  if (IsLowerLatin(first))
    slot = first - kLatinSlotBase;
  else if (CharClass(first) == kClassKana)
    slot = first - kKanaSlotBase;
  if (bForward) return ReadIndexSlot(category, slot);
  // The record before the first one of the following slots is the last
  // record of this slot's section.
  uint32_t next = ReadIndexSlot(category, slot + 1);
  if (m_bReadFailed) return 0;
  return ReadLink(category, next, 0);
}

int CPedigreeDoc::CompareNames(const std::string& typed, const std::string& name) {
  if (name == typed) return 0;
  std::string padded = name;
  if (padded.size() < typed.size()) padded.resize(typed.size(), ' ');
  if (padded.compare(0, typed.size(), typed) == 0) return 2;
  for (size_t i = 0; i < typed.size(); ++i) {
    if (Byte(padded, i) != Byte(typed, i)) return Byte(padded, i) < Byte(typed, i) ? 3 : 1;
  }
  return 1;  // not reached: the prefixes differ somewhere
}

uint32_t CPedigreeDoc::FindHorse(HorseCategory category, std::string text,
                                 ICandidateSink& list) {
  if (category < 0 || category >= kCategoryCount) return 0;
  m_nCategory = category;
  m_strFindName = std::move(text);
  m_nGenerations = 5;

  const int cls = LookupClass(m_strFindName);
  int bForward = 1;
  if ((cls == kClassKana || cls == kClassLatin) && m_strFindName.size() >= 2)
    bForward = InFirstHalf(Byte(m_strFindName, 1), cls);

  if (!OpenDatFiles()) return 0;
  if (!OpenProFiles()) {
    CloseDatFiles();
    return 0;
  }
  CFileSetsCloser closer(*this);
  m_bReadFailed = false;
  // An empty text is of class 3: byte 0 picks slot 71.
  const uint8_t first = m_strFindName.empty() ? 0 : Byte(m_strFindName, 0);
  const uint32_t start = LookupIndex(category, first, bForward);
  if (m_bReadFailed) return 0;
  if (cls == kClassDigitSign || cls == kClassOther) return ScanOtherNames(category, start, list);
  return ScanSortedNames(category, start, bForward, list);
}

uint32_t CPedigreeDoc::ScanOtherNames(HorseCategory category, uint32_t start,
                                      ICandidateSink& list) {
  const auto look = [&](const std::string& name, uint32_t pos) {
    if (name == m_strFindName) return Step::kFound;
    if (name == kUnregistered) return Step::kStop;
    if (!name.empty() && CharClass(Byte(name, 0)) <= kClassLatin) return Step::kStop;
    AddCandidate(list, name, pos);
    return Step::kNext;
  };
  return WalkNameChain(*this, category, start, 1, RecordCount(category), look);
}

uint32_t CPedigreeDoc::ScanSortedNames(HorseCategory category, uint32_t start, int bForward,
                                       ICandidateSink& list) {
  const auto look = [&](const std::string& name, uint32_t pos) {
    // An empty name is of class 3: the walk has left the sorted sections.
    if (name.empty() || CharClass(Byte(name, 0)) >= kClassDigitSign) return Step::kStop;
    const int r = CompareNames(m_strFindName, name);
    if (r == 1 && bForward) return Step::kStop;
    if (r == 3 && !bForward) return Step::kStop;
    if (r == 0) return Step::kFound;
    if (r == 2) AddCandidate(list, FormatHorseName(name), pos);
    return Step::kNext;
  };
  return WalkNameChain(*this, category, start, bForward, RecordCount(category), look);
}

}  // namespace zelkova
