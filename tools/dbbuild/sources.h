// The source files zelkova-mkdb builds a database from (CSV text; the
// formats are described in docs/source-formats.md), and the writing of a
// whole output tree: OUTDIR/data (the six database files), OUTDIR/seiseki
// (race-record files) and OUTDIR/g1 (graded-race files).
#pragma once

#include <string>
#include <vector>

#include "dbbuild/csv_reader.h"
#include "dbbuild/db_builder.h"
#include "dbbuild/race_files.h"

namespace zelkova::build {

// Everything that goes into one output tree.
struct CDatabaseSet {
  CDatabaseBuilder horses;
  CRaceRecordWriter raceRecords;
  std::vector<GradedRaceInput> gradedRaces;
};

// How the source files are read.
struct SourceOptions {
  SourceEncoding encoding = SourceEncoding::kDetect;  // of every source file
  // A parent that names no horse of the sources, and a loop of parents,
  // are errors.
  bool strict = false;
};

// What reading the sources found short of an error.
struct SourceReport {
  // One line per parent name that names no horse of the sources:
  // "FILE:LINE: field N (sire): ..." with the nearest names; one per loop
  // of parents (a horse its own ancestor) with the rows of its horses; one
  // per file of g1/ that is no graded-race file.
  std::vector<std::string> warnings;
  size_t unknownParents = 0;  // how many different names
  size_t parentLoops = 0;
};

// Reads SRCDIR/horses.csv, SRCDIR/races.csv (optional) and
// SRCDIR/g1/<FILE>.csv (optional, FILE one of AUS CAN ENG FRA GER IRE ITA
// JAP NEW USA) into *set. Names are normalised to their stored forms. On a
// malformed line, a name that is too long or unreachable, a duplicate, or
// a reference that cannot be resolved: false, and *error names the file
// and line.
//
// The files are CSV as spreadsheets write them (RFC 4180), in UTF-8 with
// or without a byte-order mark or in Shift-JIS (cp932): detected per file
// (a file that is valid UTF-8 is UTF-8) or as `options` says. A parent
// that names no horse of the sources becomes an ancestor without parents
// and is reported in *report, and so is a loop of parents (which is built
// as it stands); both are errors under options.strict. A file of g1/ that
// is no graded-race file is reported and not read. Errors name the file,
// the line and the field.
bool ReadSources(const std::string& srcDir, const SourceOptions& options, CDatabaseSet* set,
                 SourceReport* report, std::string* error);

// ReadSources with the default options, the report dropped.
bool ReadSources(const std::string& srcDir, CDatabaseSet* set, std::string* error);

// Creates OUTDIR and its three subdirectories now, and sends the race
// records added from now on straight to their files, so that a large set
// is never held whole; WriteDatabaseSet then writes the rest.
bool StreamDatabaseSet(const std::string& outDir, CDatabaseSet* set, std::string* error);

// Creates OUTDIR and its three subdirectories and writes every file.
bool WriteDatabaseSet(const std::string& outDir, CDatabaseSet* set, std::string* error);

// Splits one line at commas into at most `maxFields` fields (the last
// field keeps any further commas).
std::vector<std::string> SplitFields(const std::string& line, size_t maxFields);

}  // namespace zelkova::build
