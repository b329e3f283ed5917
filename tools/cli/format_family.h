// The text, csv and json forms of what the offspring, siblings and family
// commands print (docs/export-formats.md describes them).
//
// Text (Shift-JIS, names escaped as EscapeText does): one line per horse,
// fields separated by TAB, "-" where a figure is unknown (no race record),
// then one count line. csv (Shift-JIS; RFC 4180 as CsvRow writes it): a
// header line and one row per horse, unknown figures empty. json (UTF-8):
// the horse's object with its list, on one line.
#pragma once

#include <string>

#include "database/family.h"

namespace zelkova::cli {

// offspring: CATEGORY POSITION NAME YEAR OTHER_NAME OTHER_POSITION STARTS
// WINS GRADED_WINS per foal (the other parent: a stallion's foals' dams,
// a mare's foals' sires), then "offspring N starters M winners K".
std::string OffspringText(const OffspringList& list);
std::string OffspringCsv(const OffspringList& list);
std::string OffspringJson(const OffspringList& list);

// siblings: the offspring fields (the other parent is the sire) and FULL
// ("full" or "half"), then "siblings N full F".
std::string SiblingsText(const SiblingList& list);
std::string SiblingsCsv(const SiblingList& list);
std::string SiblingsJson(const SiblingList& list);

// family: GENERATION (1 = the mare's offspring) and the offspring fields
// (the other parent is the sire), then MARK ("repeated" for the mare named
// again by a descendant, "-" otherwise), each mare followed by her own
// offspring; then "family N generations D".
std::string FamilyText(const FemaleFamily& family);
std::string FamilyCsv(const FemaleFamily& family);
std::string FamilyJson(const FemaleFamily& family);

}  // namespace zelkova::cli
