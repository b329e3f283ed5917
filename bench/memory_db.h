// The reference walks of the benchmarks: the lookup, the pedigree build and
// the race-record scan with the same algorithms as the core, over copies of
// the files held in memory. They are the limit the file reads are measured
// against; they share the core's pure pieces (name formatting, name
// comparison, suffix conversion, duplicate marking) so that only the reads
// differ.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "database/candidate_sink.h"
#include "database/pedigree_doc.h"
#include "records/race_block.h"

namespace zelkova::bench {

// The six database files, read whole.
struct CMemoryDatabase {
  bool Load(const std::string& dataDir);
  std::string pro[3];
  std::string dat[3];
};

// FindHorse over the memory copy: the index slot, then the walk of the
// name chain, with the candidate lines and the bound on its steps.
// *steps, when given, receives the number of records the walk read.
uint32_t FindHorseInMemory(const CMemoryDatabase& db, int category, const std::string& text,
                           ICandidateSink& list, size_t* steps = nullptr);

// ListSimilarNames over the memory copy: the names of every record but
// record 1, front to back, through the core's CSimilarNames.
std::vector<std::pair<std::string, uint32_t>> SimilarNamesInMemory(const CMemoryDatabase& db,
                                                                   int category,
                                                                   const std::string& text);

// BuildPedigree over the memory copy, filling the document's arrays and
// history exactly as the file build does (the document's files are not
// used).
void BuildPedigreeInMemory(const CMemoryDatabase& db, CPedigreeDoc& doc, uint32_t pos);

// FindRaceRecord over a race-record file held in memory.
bool FindRaceRecordInMemory(const std::string& file, const std::string& shownName,
                            RaceResultBlock& block);

}  // namespace zelkova::bench
