// The csv and json forms of what the pedigree, crosses and results
// commands print. csv is RFC 4180: a header line, CR LF line ends, a field
// quoted when it holds a comma, a quote, a line break or a control byte,
// quotes doubled. csv is built in Shift-JIS (the caller prints it as UTF-8
// or as raw bytes); json is always UTF-8, one object per horse, written by
// the JSON library. The texts of the database are escaped in both as in
// the text output (ShownText), so no byte is lost and no control byte
// reaches a csv line. The field names and the json schema are described in
// docs/export-formats.md.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/pedigree_analysis.h"
#include "database/cross_entry.h"

namespace zelkova {
struct HistoryEntry;
struct Pedigree;
class CResultsData;
}  // namespace zelkova

namespace zelkova::cli {

// One csv field (Shift-JIS or UTF-8 alike: only ASCII bytes are looked at,
// and none of them is the second byte of a double-byte character).
std::string CsvField(const std::string& text);
// The fields joined by commas, ended by CR LF.
std::string CsvRow(const std::vector<std::string>& fields);

// json keeps the fields in the order they are added.
using Json = nlohmann::ordered_json;

// The json string of a Shift-JIS text of the database, as ShownText
// shows it.
Json JsonText(const std::string& sjis);
// A year, null for 0 (none).
Json JsonYear(int year);
// Hundredths as a number with its decimals: 937 -> 9.37.
Json JsonHundredths(unsigned value);
// The object on one line, ended by a line break.
std::string JsonLine(const Json& object);

// Whether the planned foal's name (index 0 of a planned mating) was cut
// to fit a name field: its stallion's name, "×" and its mare's name are
// longer.
bool FoalNameCut(const Pedigree& data);
// `name` (Shift-JIS) with "…" after it when the foal's name was cut.
std::string ShownFoalName(const Pedigree& data, const std::string& name);

// "stallion", "broodmare", "runner"; "" for none.
const char* CategoryWord(int category);

// pedigree: index,generation,side,name,year,position,group, one row per
// ancestor index (the subject is index 0, generation 0, side "").
std::string PedigreeCsv(const Pedigree& data);
// The cross table's order: the indexes in `crosses` of the male crosses,
// then of the female ones, each in the list's order (the group of the
// cross at index k is k + 1).
std::vector<size_t> TableOrder(const CrossList& crosses);
// The crosses of an analysis by their duplicate group (null where none).
std::vector<const AnalysedCross*> CrossesByGroup(const PedigreeAnalysis& analysis);
// "sire" or "dam" for a cross that one parent's pedigree holds whole;
// nullptr for a cross of the mating.
const char* InheritedFrom(CrossSource source);
// The fields the text output adds to a cross line: TAB, the S/D form, TAB,
// the exact share with "%", TAB, "sire", "dam" or "-" (Shift-JIS).
std::string CrossFieldsText(const AnalysedCross& cross);

// crosses: name,year,share,pattern,male,sire_side,dam_side,exact_share,
// inherited_from, in the cross table's order; `analysis` is that of the
// pedigree the crosses are of.
std::string CrossesCsv(const CrossList& crosses, const PedigreeAnalysis& analysis);
// results: section,age,starts,wins,race,grade,course,finish; a "career"
// row, one "age" row per age with starts, one "race" row per graded race;
// the course with its surface as the race lines show it ("3200芝").
std::string ResultsCsv(const CResultsData& results);

// The json object of the subject: name, year, category, position, then
// for a planned foal "name_cut" (its name cut and marked with "…"), then
// the parts asked for: "ancestors" (each with its "line" when the lines
// are given) with the "history" given, "crosses"
// (each with its sides, exact share and the parent it comes from) and
// with them the "completeness" of each generation, the inbreeding
// "coefficient" of the generations built (with "percent_fa", the one that
// counts the ancestors' own inbreeding), and the race record "results".
struct JsonParts {
  bool ancestors = false;
  // With the ancestors: each one's "line", the record position of the
  // nearest line sire up its male line (null for none), by index.
  const std::vector<std::optional<uint32_t>>* lines = nullptr;
  const std::vector<HistoryEntry>* history = nullptr;
  const CrossList* crosses = nullptr;
  bool coefficient = false;
  const CResultsData* results = nullptr;
};
std::string HorseJson(const Pedigree& data, const JsonParts& parts);

}  // namespace zelkova::cli
