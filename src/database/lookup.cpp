// Finding a horse by the beginning of its name: jump through the index to
// the first character's section of the name chain, walk it, list the
// names that begin with the typed text, return the exact match. The walk
// itself and its bounds on damaged files are in chain_walk.h.
#include "database/chain_walk.h"
#include "database/db_format.h"
#include "database/name_format.h"
#include "database/pedigree_doc.h"

namespace zelkova {

namespace {

using namespace chain;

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

// The document's reads of one category, as the walk wants them.
class CDocReader {
 public:
  CDocReader(CPedigreeDoc& doc, HorseCategory category) : m_doc(doc), m_category(category) {}
  std::string ReadName(uint32_t pos) { return m_doc.ReadName(m_category, pos); }
  uint32_t ReadLink(uint32_t pos, int bNext) { return m_doc.ReadLink(m_category, pos, bNext); }
  uint32_t ReadIndexSlot(int k) { return m_doc.ReadIndexSlot(m_category, k); }
  bool ReadFailed() const { return m_doc.ReadFailed(); }
  void ClearReadFailed() { m_doc.ClearReadFailed(); }

 private:
  CPedigreeDoc& m_doc;
  HorseCategory m_category;
};

// Position 0 is the lookup's "not found": a line carrying it could never
// be chosen, so a damaged chain that leads there adds none.
void AddCandidate(ICandidateSink& list, const std::string& name, uint32_t pos) {
  if (pos == 0) return;
  int index = list.AddString(" " + name);
  list.SetItemData(index, pos);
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
  CDocReader reader(*this, category);
  return WalkStart(reader, first, bForward);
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
  if (category < 0 || category >= dbformat::kCategoryCount) return 0;
  m_nCategory = category;
  m_strFindName = std::move(text);
  m_nGenerations = 5;

  const int bForward = WalkForward(m_strFindName);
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
  if (AmongOtherNames(LookupClass(m_strFindName))) return ScanOtherNames(category, start, list);
  return ScanSortedNames(category, start, bForward, list);
}

uint32_t CPedigreeDoc::ScanOtherNames(HorseCategory category, uint32_t start,
                                      ICandidateSink& list) {
  const auto look = [&](const std::string& name, uint32_t pos) {
    if (name == m_strFindName) return Step::kFound;
    if (LeavesOtherNames(name)) return Step::kStop;
    AddCandidate(list, name, pos);
    return Step::kNext;
  };
  CDocReader reader(*this, category);
  return WalkNameChain(reader, start, 1, RecordCount(category), look);
}

uint32_t CPedigreeDoc::ScanSortedNames(HorseCategory category, uint32_t start, int bForward,
                                       ICandidateSink& list) {
  const auto look = [&](const std::string& name, uint32_t pos) {
    if (LeavesSortedSections(name)) return Step::kStop;
    const int r = CompareNames(m_strFindName, name);
    if (r == 1 && bForward) return Step::kStop;
    if (r == 3 && !bForward) return Step::kStop;
    if (r == 0) return Step::kFound;
    if (r == 2) AddCandidate(list, FormatHorseName(name), pos);
    return Step::kNext;
  };
  CDocReader reader(*this, category);
  return WalkNameChain(reader, start, bForward, RecordCount(category), look);
}

}  // namespace zelkova
