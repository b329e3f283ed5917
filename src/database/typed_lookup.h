// The lookups of text as the user types it, made to run on a thread of
// their own while the window goes on: each takes what it reads by value,
// opens its own files (CCategoryFiles) and closes them before it returns,
// keeps nothing afterwards, calls nothing of the document or the window,
// and gives up soon after `stop` is requested. The document's FindHorse
// stays the lookup of OK, which stops at an exact name.
//
// Each writes its candidate lines (a blank and the display name, with the
// record position as item value) into the sink, in the order to show them,
// and only when it has finished: a lookup that fails or is cancelled adds
// no line. The sink is called on the lookup's own thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>

#include "database/candidate_sink.h"
#include "database/horse_category.h"

namespace zelkova {

class IFileOpener;

// What a lookup reads, copied from the window's side when it starts.
struct TypedLookup {
  std::string m_strDataDir;                // the document's data directory (Shift-JIS)
  HorseCategory m_nCategory = kStallion;   // the category to search
  std::string m_strText;                   // the typed text in stored form, as FindHorse takes it
  IFileOpener* m_pOpener = nullptr;        // opens the files; the disk when null
};

enum class LookupStatus {
  kDone,          // finished; the lines (maybe none) are in the sink
  kBadDirectory,  // the files could not be opened: the caller shows the wrong-directory message
  kCancelled,     // `stop` was requested before the lookup finished; no line was added
};

struct LookupResult {
  LookupStatus m_status = LookupStatus::kDone;
  uint32_t m_nExact = 0;        // position of the name equal to the text (its line comes first); 0 none
  size_t m_nBeginning = 0;      // lines of names that begin with the text, the exact one included
  size_t m_nSimilar = 0;        // lines of similar names, after those
  bool m_bReadFailed = false;   // a damaged or cut file ended a read early (lines found before it stay)
};

// Every name of the category that begins with the text, the exact one
// included: the exact name first, then the others in the order of the name
// dialog's list (SortCandidateLines). The walk is the document's lookup
// walk (index slot, half of the section) that goes on past the exact name.
// Among the other names (digits, signs, kanji) the text "*", the key 漢,
// lists them all.
LookupResult ListNamesBeginningWith(const TypedLookup& lookup, ICandidateSink& sink,
                                    std::stop_token stop = {});

// The names of the category like the text (similar_names.h), nearest
// first; a name that begins with the text is not among them. Reads the
// whole record file front to back in blocks.
LookupResult ListSimilarNames(const TypedLookup& lookup, ICandidateSink& sink,
                              std::stop_token stop = {});

// The list as the user types: ListNamesBeginningWith, and when no name
// begins with the text, ListSimilarNames.
LookupResult LookUpTypedName(const TypedLookup& lookup, ICandidateSink& sink,
                             std::stop_token stop = {});

}  // namespace zelkova
