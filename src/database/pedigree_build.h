// The build of a pedigree over the opened record files: the subject, then
// generation by generation each sire before its dam, every ancestor read
// once from the file of its kind.
//
// Damaged files: every index gets its ancestor whatever the reads give, so
// a build of N generations always holds 2^(N+1) - 1 ancestors. A record
// that cannot be read (record number 0, a position past the end, a missing
// file, a record cut before its parents) stands as an empty name with year
// 0, and its parents at kUnreadablePosition, which cannot be read either.
#pragma once

#include <cstdint>
#include <string>

#include "database/pedigree.h"
#include "database/pedigree_subject.h"

namespace zelkova {

class CRecordFiles;

// The pedigree of `subject` over `generations` generations (held to 2..12).
// A horse is read from its category's file. A planned pair's foal is no
// record: index 0 is named by PlannedFoalName, year 0, at
// kUnreadablePosition, with the category kInTraining a foal of the pair
// would have; index 1 and its ancestors are read as any sire, index 2 and
// its ancestors as any dam. The duplicate groups are marked.
Pedigree BuildPedigree(CRecordFiles& files, const PedigreeSubject& subject, int generations);

// The display name of a planned foal: the stallion's and the mare's display
// names joined by "×", cut at a character boundary to the longest display
// name a record can give (28 bytes), so that it fits every name field.
std::string PlannedFoalName(const std::string& sireName, const std::string& damName);

}  // namespace zelkova
