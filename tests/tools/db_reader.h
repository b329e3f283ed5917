// A small in-memory reader of built database files for the tool tests: the
// fields of a record, the index slots, the chain, and the lookup's walk
// (index slot, then the chain forwards or backwards) to prove that every
// stored name can be reached the way the viewer reaches it.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/db_format.h"

namespace zelkova::testing {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CBuiltFiles {
 public:
  CBuiltFiles(const std::string& dir, int category)
      : m_pro(ReadWholeFile(dir + "/" + dbformat::kRecordFile[category])),
        m_dat(ReadWholeFile(dir + "/" + dbformat::kIndexFile[category])) {}

  uint32_t RecordCount() const { return uint32_t(m_pro.size() / dbformat::kRecordSize); }
  uint32_t SlotCount() const { return uint32_t(m_dat.size() / dbformat::kSlotSize); }

  const unsigned char* Rec(uint32_t number) const {
    return reinterpret_cast<const unsigned char*>(m_pro.data()) + (number - 1) * dbformat::kRecordSize;
  }
  std::string Name(uint32_t number) const {
    const unsigned char* r = Rec(number);
    std::string name(reinterpret_cast<const char*>(r + dbformat::kOffName), r[dbformat::kOffLength]);
    return name.substr(0, name.find('\0'));
  }
  uint32_t Field(uint32_t number, uint32_t offset) const {
    return dbformat::DecodeRecordNumber(Rec(number) + offset);
  }
  uint32_t Sire(uint32_t n) const { return Field(n, dbformat::kOffSire); }
  uint32_t Dam(uint32_t n) const { return Field(n, dbformat::kOffDam); }
  uint32_t Prev(uint32_t n) const { return Field(n, dbformat::kOffPrev); }
  uint32_t Next(uint32_t n) const { return Field(n, dbformat::kOffNext); }
  uint16_t Year(uint32_t n) const { return dbformat::DecodeFixed16(Rec(n) + dbformat::kOffYear); }
  uint32_t Slot(int k) const {
    return dbformat::DecodeRecordNumber(reinterpret_cast<const unsigned char*>(m_dat.data()) +
                                        k * dbformat::kSlotSize);
  }

  // The chain from the first record of slot 0, following next links, at most
  // RecordCount() + 1 steps (so a broken chain shows as a wrong length).
  std::vector<uint32_t> Chain() const {
    std::vector<uint32_t> out;
    uint32_t n = Slot(0);
    for (uint32_t i = 0; i < RecordCount() + 1 && n >= 1 && n <= RecordCount(); ++i) {
      out.push_back(n);
      n = Next(n);
      if (n == out.front()) break;
    }
    return out;
  }

  // The record number the viewer's lookup returns for the typed text, 0
  // when it would not find it.
  uint32_t Find(const std::string& t) const {
    auto cls = [](unsigned char b) {
      if (b >= 0xA1 && b <= 0xDF) return 0;
      if (b >= 0x41 && b <= 0x7E) return 1;
      if (b >= 0x20 && b <= 0x3F) return 2;
      return 3;
    };
    int c = t.empty() ? 3 : cls(t[0]);
    bool forward = true;
    if ((c == 0 || c == 1) && t.size() >= 2) {
      unsigned char second = t[1];
      forward = c == 0 ? second <= 0xC9 : second <= 0x6D;
    }
    unsigned char first = t.empty() ? 0 : t[0];
    int slot = dbformat::kSlotOther;
    if (first >= 0x61 && first <= 0x7A) slot = first - 0x61;
    else if (c == 0) slot = first - 0x97;
    uint32_t n = forward ? Slot(slot) : Prev(Slot(slot + 1));
    for (uint32_t steps = 0; steps <= RecordCount() && n >= 1 && n <= RecordCount(); ++steps) {
      std::string name = Name(n);
      if (name == t) return n;
      int nc = name.empty() ? 3 : cls(name[0]);
      if (c >= 2) {
        if (nc <= 1 || name == dbformat::kUnregistered) return 0;
      } else {
        if (nc >= 2) return 0;
        std::string p = name;
        if (p.size() < t.size()) p.resize(t.size(), ' ');
        if (p.compare(0, t.size(), t) != 0) {
          bool before = Less(p, t);
          if (forward && !before) return 0;
          if (!forward && before) return 0;
        }
      }
      n = forward ? Next(n) : Prev(n);
    }
    return 0;
  }

 private:
  static bool Less(const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return a.size() < b.size();
  }
  std::string m_pro, m_dat;
};

}  // namespace zelkova::testing
