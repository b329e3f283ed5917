// A horse's family read from the three record files: the offspring of a
// stallion or a broodmare, the siblings of any horse, and the female family
// of a broodmare. The records name only their parents, so a request passes
// once over each record file from start to end, in large blocks, and keeps
// the few records that name the horse; nothing is kept after it returns,
// so the files may be replaced between two requests.
//
// These are the record files' part of a request: the race figures of the
// horses stay empty here. records/family_records.h joins them and is what
// the viewer and the tools call.
//
// Rules of every request:
// - Record 1 (position 0) and every record named 未登録 are nobody's
//   parent: they have no offspring, and a horse whose dam is one of them
//   has no siblings.
// - A parent number outside its file names no record: nobody is its
//   offspring, and a horse's own sire or dam outside the file has an empty
//   name. A partial record at the end of a file is not read.
// - One horse may have two records: its record in training and, once it
//   went to stud, its stallion or broodmare record, with the same name,
//   year and parents. Such a pair is listed once, as the breeding record,
//   which is the one its own offspring name. Only records with the same
//   stored name, year, sire and dam are taken for one horse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/horse_category.h"

namespace zelkova {

class IFileOpener;

enum class FamilyStatus {
  kOk,
  // The stallion file "NEWB0.PRO" cannot be opened in the data directory:
  // the caller reports it as a wrong directory (ReportBadDirectory).
  kBadDirectory,
  // The horse's file holds no whole record at its position (or the
  // category is not one of the three).
  kNoRecord,
};

// A parent as a family line shows it.
struct FamilyParent {
  HorseCategory category = kStallion;  // kStallion for a sire, kBroodmare for a dam
  uint32_t pos = 0;                    // record position in that file
  std::string name;                    // display form; empty when no record is there
};

// A horse's race record, from the race-record and graded-race files.
struct RaceFigures {
  bool found = false;      // the race-record files hold the horse
  uint8_t starts = 0;      // career starts
  uint8_t wins = 0;        // career wins
  // Wins in races that the graded-race files list with a grade (ＧⅠ, ＧⅡ,
  // ＧⅢ or 地方).
  uint8_t gradedWins = 0;
};

// One horse of a family.
struct FamilyHorse {
  HorseCategory category = kStallion;
  uint32_t pos = 0;            // record position in the category's file
  std::string storedName;      // Shift-JIS, as stored
  std::string name;            // display form (DisplayHorseName)
  uint16_t year = 0;           // 0 = none
  FamilyParent sire;
  FamilyParent dam;
  // In a list of offspring or siblings: the parent that differs from line
  // to line (a stallion's foals: their dams; otherwise: their sires).
  FamilyParent other;
  bool full = false;           // siblings: the same sire as the horse, a known one
  RaceFigures race;
};

// A horse of a female family with her own offspring below her.
struct FamilyNode {
  FamilyHorse horse;
  // The mare whose family this is, named again by one of her descendants:
  // a loop in damaged files. Her offspring are not repeated here.
  bool repeated = false;
  std::vector<FamilyNode> offspring;  // only broodmare records have any
};

// Every list is ordered by year, then category, then position.
struct OffspringList {
  FamilyStatus status = FamilyStatus::kOk;
  FamilyHorse parent;
  std::vector<FamilyHorse> offspring;
  // Race-record and graded-race files (Shift-JIS names) that could not be
  // opened: the figures of the horses they hold are unknown.
  std::vector<std::string> unopenedFiles;
};

struct SiblingList {
  FamilyStatus status = FamilyStatus::kOk;
  FamilyHorse horse;                  // with its sire and dam
  std::vector<FamilyHorse> siblings;  // the other records out of its dam
  std::vector<std::string> unopenedFiles;
};

inline constexpr int kMinFamilyDepth = 1;
inline constexpr int kMaxFamilyDepth = 4;

struct FemaleFamily {
  FamilyStatus status = FamilyStatus::kOk;
  FamilyHorse mare;
  int depth = kMinFamilyDepth;         // generations below the mare
  std::vector<FamilyNode> offspring;   // her offspring, theirs below them
  std::vector<std::string> unopenedFiles;
};

// The count line of a list: horses, those with starts, those with wins.
struct OffspringCounts {
  size_t horses = 0;
  size_t starters = 0;
  size_t winners = 0;
};
OffspringCounts CountOffspring(const std::vector<FamilyHorse>& horses);

// --- The record files' part -----------------------------------------------
// Each opens the three record files of `dataDir` through `files`, passes
// once over each and closes them before it returns. Race figures stay
// empty; the status is kOk even when the horse has no offspring.

// Every record of the three files whose sire (for a stallion) or dam (for a
// broodmare) is the horse at `pos`. A horse in training has none.
OffspringList CollectOffspring(IFileOpener& files, const std::string& dataDir,
                               HorseCategory category, uint32_t pos);

// The other records of the three files with the same dam as the horse at
// `pos` of `category`; `full` marks those with the same sire too.
SiblingList CollectSiblings(IFileOpener& files, const std::string& dataDir,
                            HorseCategory category, uint32_t pos);

// The offspring of the broodmare at `pos`, and below each daughter who has
// a broodmare record her own offspring, `depth` generations deep (held to
// 1..4). The dam numbers name broodmare records, so a daughter's offspring
// hang below her broodmare record; her record in training, if she has one
// too, is the same horse (see the rules above) and is not listed apart.
FemaleFamily CollectFemaleFamily(IFileOpener& files, const std::string& dataDir, uint32_t pos,
                                 int depth);

}  // namespace zelkova
