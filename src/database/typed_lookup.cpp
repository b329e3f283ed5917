#include "database/typed_lookup.h"

#include <utility>
#include <vector>

#include "database/category_files.h"
#include "database/chain_walk.h"
#include "database/name_format.h"
#include "database/similar_names.h"

namespace zelkova {

namespace {

using namespace chain;
using Lines = std::vector<std::pair<std::string, uint32_t>>;

// A stop request is looked at every this many steps of a walk.
constexpr uint32_t kStepsPerStopCheck = 64;

// The walk of ListNamesBeginningWith: the names that begin with the text
// into *lines, the exact one into *exact.
void WalkBeginnings(CCategoryFiles& files, const std::string& text, std::stop_token stop,
                    uint32_t* exact, Lines* lines) {
  const bool others = AmongOtherNames(LookupClass(text));
  const bool forward = WalkForward(text);
  const uint8_t first = text.empty() ? 0 : Byte(text, 0);
  const uint32_t start = WalkStart(files, first, forward);
  if (files.ReadFailed()) return;
  uint32_t steps = 0;
  const auto look = [&](const std::string& name, uint32_t pos) {
    if (++steps % kStepsPerStopCheck == 0 && stop.stop_requested()) return Step::kStop;
    // The other names are walked whole, wherever 未登録 stands among them.
    if (others ? OfSortedSection(name) : LeavesSortedSections(name)) return Step::kStop;
    const NameOrder order = CompareNames(text, name);
    if (!others && order == NameOrder::kAfter && forward) return Step::kStop;
    if (!others && order == NameOrder::kBefore && !forward) return Step::kStop;
    // Position 0 can never be chosen: a damaged chain that leads there adds nothing.
    if (pos == 0) return Step::kNext;
    if (others && !ListedAmongOtherNames(text, name)) return Step::kNext;
    if (order == NameOrder::kEqual && *exact == 0) {
      *exact = pos;
    } else if (order == NameOrder::kEqual || order == NameOrder::kBeginsWith || others) {
      lines->emplace_back(CandidateLine(name), pos);
    }
    return Step::kNext;
  };
  WalkNameChain(files, start, forward, files.RecordCount(), look);
}

// Opens the files of `lookup` and has `read` find the lines in them; then
// closes the files and, unless a stop was requested meanwhile, writes the
// lines into the sink, counted in result.*count.
template <class Read>
LookupResult WithFiles(const TypedLookup& lookup, FileReads reads, std::stop_token stop,
                       ICandidateSink& sink, size_t LookupResult::*count, Read read) {
  LookupResult result;
  CCategoryFiles files;
  if (!files.Open(lookup.m_strDataDir, lookup.m_nCategory, reads, lookup.m_pOpener)) {
    result.m_status = LookupStatus::kBadDirectory;
    return result;
  }
  const Lines lines = read(files, result);
  files.Close();
  if (stop.stop_requested()) {
    result.m_status = LookupStatus::kCancelled;
    return result;
  }
  result.*count = lines.size();
  for (const auto& [line, pos] : lines) sink.SetItemData(sink.AddString(line), pos);
  return result;
}

}  // namespace

LookupResult ListNamesBeginningWith(const TypedLookup& lookup, ICandidateSink& sink,
                                    std::stop_token stop) {
  return WithFiles(lookup, FileReads::kScattered, stop, sink, &LookupResult::m_nBeginning,
                   [&](CCategoryFiles& files, LookupResult& result) {
                     Lines lines;
                     WalkBeginnings(files, lookup.m_strText, stop, &result.m_nExact, &lines);
                     result.m_bReadFailed = files.ReadFailed();
                     SortCandidateLines(lines);
                     if (result.m_nExact)
                       lines.insert(lines.begin(),
                                    {CandidateLine(lookup.m_strText), result.m_nExact});
                     return lines;
                   });
}

LookupResult ListSimilarNames(const TypedLookup& lookup, ICandidateSink& sink,
                              std::stop_token stop) {
  return WithFiles(lookup, FileReads::kPasses, stop, sink, &LookupResult::m_nSimilar,
                   [&](CCategoryFiles& files, LookupResult& result) {
                     CSimilarNames similar(lookup.m_strText);
                     result.m_bReadFailed =
                         !files.ForEachName(stop, [&](std::string_view name, uint32_t pos) {
                           similar.Consider(name, pos);
                           return true;
                         });
                     return similar.Lines();
                   });
}

LookupResult LookUpTypedName(const TypedLookup& lookup, ICandidateSink& sink,
                             std::stop_token stop) {
  LookupResult result = ListNamesBeginningWith(lookup, sink, stop);
  if (result.m_status != LookupStatus::kDone || result.m_nBeginning > 0) return result;
  const LookupResult similar = ListSimilarNames(lookup, sink, stop);
  result.m_status = similar.m_status;
  result.m_nSimilar = similar.m_nSimilar;
  result.m_bReadFailed = result.m_bReadFailed || similar.m_bReadFailed;
  return result;
}

}  // namespace zelkova
