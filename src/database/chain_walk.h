// The walk along the name chain of a record file, shared by the lookup of
// OK (lookup.h) and the lookups of typed text on a thread of their own: where a walk
// starts (the index slot of the first byte, the half of the section) and
// the bounded walk itself. A reader gives the reads:
//   std::string ReadName(uint32_t pos);
//   uint32_t ReadLink(uint32_t pos, bool next);  // the next link, else the previous one
//   uint32_t ReadIndexSlot(int k);
//   bool ReadFailed() const;   // a read since the walk began failed
//   void ClearReadFailed();
//
// Damaged files end a walk cleanly: a failed read (record number 0, a
// position past the end, a missing file, a short read) stops it with "not
// found", no walk takes more steps than the record file has records, and a
// walk stops at the first record it reaches a second time, so a chain that
// loops can neither hang it nor list a horse twice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/db_format.h"
#include "database/name_order.h"

namespace zelkova::chain {

inline uint8_t Byte(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

inline bool IsLowerLatin(uint8_t b) { return b >= 'a' && b <= 'z'; }

// The class a walk works with. Class-1 bytes other than "a" to "z" (upper
// case and the signs [ \ ] ^ _ ` { | } ~) have no slot of their own: they
// are looked up like class 2, among the other names from slot 71.
inline NameClass LookupClass(const std::string& text) {
  if (text.empty()) return NameClass::kOther;
  const NameClass cls = CharClass(Byte(text, 0));
  if (cls == NameClass::kLatin && !IsLowerLatin(Byte(text, 0))) return NameClass::kDigitSign;
  return cls;
}

// Whether the walk for `text` goes forwards from the start of its first
// byte's section (true) or backwards from its end (false).
inline bool WalkForward(const std::string& text) {
  const NameClass cls = LookupClass(text);
  if ((cls == NameClass::kKana || cls == NameClass::kLatin) && text.size() >= 2)
    return InFirstHalf(Byte(text, 1), cls);
  return true;
}

// True when a walk for a text of class `cls` goes through the other names.
inline bool AmongOtherNames(NameClass cls) {
  return cls == NameClass::kDigitSign || cls == NameClass::kOther;
}

// The record where the walk for first byte `first` starts: the first
// record of its section walking forwards, the last one walking backwards.
template <class Reader>
uint32_t WalkStart(Reader& reader, uint8_t first, bool forward) {
  using namespace dbformat;
  int slot = kSlotOther;  // digits, signs, double-byte and the slotless class-1 bytes
  if (IsLowerLatin(first))
    slot = first - kLatinSlotBase;
  else if (CharClass(first) == NameClass::kKana)
    slot = first - kKanaSlotBase;
  if (forward) return reader.ReadIndexSlot(slot);
  // The record before the first one of the following slots is the last
  // record of this slot's section.
  const uint32_t next = reader.ReadIndexSlot(slot + 1);
  if (reader.ReadFailed()) return 0;
  return reader.ReadLink(next, false);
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
    const uint32_t n = pos / dbformat::kRecordSize;
    if (n >= m_seen.size()) return true;
    if (m_seen[n]) return false;
    m_seen[n] = true;
    return true;
  }

 private:
  std::vector<bool> m_seen;
};

// The one walk along the name chain of `limit` records, from `start`, by
// the next links when `next` and by the previous ones otherwise. `look`
// sees each record's name and says whether to go on, stop with the record
// found, or stop with nothing. The walk also stops with nothing at a failed
// read, after `limit` steps, and at the first record it reaches a second
// time.
template <class Reader, class Look>
uint32_t WalkNameChain(Reader& reader, uint32_t start, bool next, uint32_t limit, Look look) {
  reader.ClearReadFailed();
  CVisited visited(limit);
  uint32_t pos = start;
  for (uint32_t step = 0; step < limit && visited.FirstVisit(pos); ++step) {
    const std::string name = reader.ReadName(pos);
    if (reader.ReadFailed()) return 0;
    switch (look(name, pos)) {
      case Step::kFound:
        return pos;
      case Step::kStop:
        return 0;
      case Step::kNext:
        break;
    }
    pos = reader.ReadLink(pos, next);
    if (reader.ReadFailed()) return 0;
  }
  return 0;
}

// Whether a name read on a walk of the sorted sections ends it: an empty
// name and a name of the digits and signs or of the other bytes lie
// beyond them.
inline bool LeavesSortedSections(const std::string& name) {
  if (name.empty()) return true;
  const NameClass cls = CharClass(Byte(name, 0));
  return cls == NameClass::kDigitSign || cls == NameClass::kOther;
}

// Whether a name is of a sorted section (a letter or a katakana first): a
// walk of the other names has left them there.
inline bool OfSortedSection(const std::string& name) {
  return !name.empty() && !LeavesSortedSections(name);
}

inline bool IsUnregistered(const std::string& name) { return name == dbformat::kUnregistered; }

// The text of the key 漢, which lists every other name.
inline constexpr char kOtherNamesKey[] = "*";

// Whether a walk of the other names lists `name` for the typed text as the
// lists do: a name that begins with the text or equals it, and for "*"
// every other name; "未登録" never.
inline bool ListedAmongOtherNames(const std::string& text, const std::string& name) {
  if (IsUnregistered(name)) return false;
  if (text == kOtherNamesKey) return true;
  const NameOrder order = CompareNames(text, name);
  return order == NameOrder::kEqual || order == NameOrder::kBeginsWith;
}

}  // namespace zelkova::chain
