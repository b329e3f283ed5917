// The reference runs of the benchmarks: the core's own lookup, build and
// race-record scan over copies of the files held in memory. They are the
// limit the file reads are measured against: the same code runs over both,
// loop guards and bounds included, and only the reads differ (a copy out of
// memory instead of a read of a file).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/candidate_sink.h"
#include "database/horse_category.h"
#include "database/pedigree.h"
#include "database/pedigree_subject.h"
#include "platform/byte_source.h"
#include "records/race_block.h"

namespace zelkova::bench {

// The six database files, read whole, and opened by the names the core
// opens them by (any directory).
class CMemoryDatabase : public IFileOpener {
 public:
  bool Load(const std::string& dataDir);
  std::unique_ptr<IByteSource> Open(const std::string& sjisDir,
                                    const std::string& sjisName) override;
  std::string pro[3];
  std::string dat[3];
};

// The document's lookup (FindHorseIn) over the memory copy.
uint32_t FindHorseInMemory(CMemoryDatabase& db, int category, const std::string& text,
                           ICandidateSink& list);

// BuildPedigree over the record files opened from the memory copy.
Pedigree BuildPedigreeInMemory(CMemoryDatabase& db, const PedigreeSubject& subject,
                               int generations);

// FindRaceRecord over a race-record file held in memory.
bool FindRaceRecordInMemory(const std::string& file, const std::string& shownName,
                            RaceResultBlock& block);

}  // namespace zelkova::bench
