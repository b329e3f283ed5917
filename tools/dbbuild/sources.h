// The source files zelkova-mkdb builds a database from (UTF-8 text; the
// formats are described in docs/source-formats.md), and the writing of a
// whole output tree: OUTDIR/data (the six database files), OUTDIR/seiseki
// (race-record files) and OUTDIR/g1 (graded-race files).
#pragma once

#include <string>
#include <vector>

#include "dbbuild/db_builder.h"
#include "dbbuild/race_files.h"

namespace zelkova::build {

// Everything that goes into one output tree.
struct CDatabaseSet {
  CDatabaseBuilder horses;
  CRaceRecordWriter raceRecords;
  std::vector<GradedRaceSpec> gradedRaces;
};

// Reads SRCDIR/horses.csv, SRCDIR/races.csv (optional) and
// SRCDIR/g1/<FILE>.csv (optional, FILE one of AUS CAN ENG FRA GER IRE ITA
// JAP NEW USA) into *set. Names are normalised to their stored forms. On a
// malformed line, a name that is too long or unreachable, a duplicate, or
// a reference that cannot be resolved: false, and *error names the file
// and line.
bool ReadSources(const std::string& srcDir, CDatabaseSet* set, std::string* error);

// Creates OUTDIR and its three subdirectories and writes every file.
bool WriteDatabaseSet(const std::string& outDir, CDatabaseSet* set, std::string* error);

// Splits one line at commas into at most `maxFields` fields (the last
// field keeps any further commas).
std::vector<std::string> SplitFields(const std::string& line, size_t maxFields);

}  // namespace zelkova::build
