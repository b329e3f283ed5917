// Finding a horse by the beginning of its name: jump through the index to
// the first character's section of the name chain, walk it, list the
// names that begin with the typed text, return the exact match. The walk
// itself and its bounds on damaged files are in chain_walk.h.
#include "database/lookup.h"

#include "database/category_files.h"
#include "database/chain_walk.h"
#include "database/db_format.h"
#include "database/name_format.h"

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

namespace {

// The other names (digits, signs, kanji) from `start`: each one until the
// exact name, 未登録 or a name of a sorted section. When the walk ends at
// 未登録 (the builder puts it last among them, other databases need not),
// nothing is found, and the names after it up to the sorted sections that
// begin with the text (for "*" all of them, as for the names before it)
// are listed as well.
uint32_t ScanOtherNames(CCategoryFiles& files, const std::string& text, uint32_t start,
                        ICandidateSink& list) {
  bool pastUnregistered = false;
  const auto look = [&](const std::string& name, uint32_t pos) {
    if (OfSortedSection(name)) return Step::kStop;
    if (pastUnregistered) {
      if (ListedAmongOtherNames(text, name)) AddCandidate(list, name, pos);
      return Step::kNext;
    }
    if (name == text) return Step::kFound;
    if (IsUnregistered(name)) {
      pastUnregistered = true;
      return Step::kNext;
    }
    AddCandidate(list, name, pos);
    return Step::kNext;
  };
  return WalkNameChain(files, start, true, files.RecordCount(), look);
}

// A sorted section from `start`, forwards or backwards, until the exact
// name or a name past the typed text.
uint32_t ScanSortedNames(CCategoryFiles& files, const std::string& text, uint32_t start,
                         bool forward, ICandidateSink& list) {
  const auto look = [&](const std::string& name, uint32_t pos) {
    if (LeavesSortedSections(name)) return Step::kStop;
    switch (CompareNames(text, name)) {
      case NameOrder::kEqual: return Step::kFound;
      case NameOrder::kAfter: return forward ? Step::kStop : Step::kNext;
      case NameOrder::kBefore: return forward ? Step::kNext : Step::kStop;
      case NameOrder::kBeginsWith: break;
    }
    AddCandidate(list, FormatHorseName(name), pos);
    return Step::kNext;
  };
  return WalkNameChain(files, start, forward, files.RecordCount(), look);
}

}  // namespace

bool LineBeginsWith(const std::string& text, const std::string& line) {
  if (!AmongOtherNames(LookupClass(text))) return true;
  return !line.empty() && ListedAmongOtherNames(text, line.substr(1));
}

uint32_t FindHorseIn(CCategoryFiles& files, const std::string& text, ICandidateSink& list) {
  const bool forward = WalkForward(text);
  files.ClearReadFailed();
  // An empty text is of the other names: byte 0 picks slot 71.
  const uint8_t first = text.empty() ? 0 : Byte(text, 0);
  const uint32_t start = WalkStart(files, first, forward);
  if (files.ReadFailed()) return 0;
  if (AmongOtherNames(LookupClass(text))) return ScanOtherNames(files, text, start, list);
  return ScanSortedNames(files, text, start, forward, list);
}

}  // namespace zelkova
