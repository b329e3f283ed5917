// Finding a horse by the beginning of its name: jump through the index to
// the first character's section of the name chain, walk it, list the
// names that begin with the typed text, return the exact match. The walk
// itself and its bounds on damaged files are in chain_walk.h.
#include "database/lookup.h"

#include "database/category_files.h"
#include "database/chain_walk.h"
#include "database/db_format.h"
#include "database/name_format.h"
#include "database/pedigree_doc.h"

namespace zelkova {

namespace {

using namespace chain;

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
  CCategoryFiles files;
  if (!files.Open(m_strDataDir, category)) {
    ReportBadDirectory();
    return 0;
  }
  const uint32_t found = FindHorseIn(files, m_strFindName, list);
  m_bReadFailed = files.ReadFailed();
  return found;
}

namespace {

// The other names (digits, signs, kanji) from `start` until the exact
// name, 未登録 or a name of a sorted section.
uint32_t ScanOtherNames(CCategoryFiles& files, const std::string& text, uint32_t start,
                        ICandidateSink& list) {
  const auto look = [&](const std::string& name, uint32_t pos) {
    if (name == text) return Step::kFound;
    if (LeavesOtherNames(name)) return Step::kStop;
    AddCandidate(list, name, pos);
    return Step::kNext;
  };
  return WalkNameChain(files, start, 1, files.RecordCount(), look);
}

// A sorted section from `start`, forwards or backwards, until the exact
// name or a name past the typed text.
uint32_t ScanSortedNames(CCategoryFiles& files, const std::string& text, uint32_t start,
                         int bForward, ICandidateSink& list) {
  const auto look = [&](const std::string& name, uint32_t pos) {
    if (LeavesSortedSections(name)) return Step::kStop;
    const int r = CPedigreeDoc::CompareNames(text, name);
    if (r == 1 && bForward) return Step::kStop;
    if (r == 3 && !bForward) return Step::kStop;
    if (r == 0) return Step::kFound;
    if (r == 2) AddCandidate(list, FormatHorseName(name), pos);
    return Step::kNext;
  };
  return WalkNameChain(files, start, bForward, files.RecordCount(), look);
}

}  // namespace

uint32_t FindHorseIn(CCategoryFiles& files, const std::string& text, ICandidateSink& list) {
  const int bForward = WalkForward(text);
  files.ClearReadFailed();
  // An empty text is of class 3: byte 0 picks slot 71.
  const uint8_t first = text.empty() ? 0 : Byte(text, 0);
  const uint32_t start = WalkStart(files, first, bForward);
  if (files.ReadFailed()) return 0;
  if (AmongOtherNames(LookupClass(text))) return ScanOtherNames(files, text, start, list);
  return ScanSortedNames(files, text, start, bForward, list);
}

}  // namespace zelkova
