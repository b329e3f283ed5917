/*
 * Turns lists of foals, lists of siblings and trees of female descent into text, csv and json
 * strings; it returns the strings and prints nothing. Text and csv share one row builder, to which
 * each list type adds its own columns, so header and row must be changed together. Json builds on
 * a field writer that leaves its object open, and the caller adds further keys and the closing
 * brace. The trees are walked depth first for text and csv, while json nests them. Text and csv
 * stay in Shift-JIS, and json converts each name to UTF-8.
 */
#include "format_family.h"

#include <functional>
#include <vector>

#include "format_records.h"
#include "format_text.h"
#include "platform/codec.h"

namespace zelkova::cli {
namespace {

// The fields every line of a horse has, in the order of the text and csv
// forms: the horse, its other parent and its race figures. Text escapes
// the names and shows an unknown figure as "-"; csv leaves it and a year
// of 0 (none) empty, as the other csv tables do.
enum class Form { kText, kCsv };
// The order of these nine fields is the order of kHorseColumns; a field added or moved here needs
// the same change there, or the csv header no longer fits its rows.
std::vector<std::string> HorseFields(const FamilyHorse& h, Form form) {
  const bool text = form == Form::kText;
  // Csv names stay raw because CsvRow does the quoting later; escaping them here would change the
  // data.
  const auto name = [text](const std::string& n) { return text ? EscapeText(n) : n; };
  // One flag decides all three figures. A horse with a record and no wins shows "0", which keeps
  // it apart from one with no record.
  const auto figure = [&h, text](uint8_t v) {
    return h.race.found ? std::to_string(v) : std::string(text ? "-" : "");
  };
  return {CategoryWord(h.category),
          std::to_string(h.pos),
          name(h.name),
          text || h.year ? std::to_string(h.year) : std::string(),
          name(h.other.name),
          std::to_string(h.other.pos),
          figure(h.race.starts),
          figure(h.race.wins),
          figure(h.race.gradedWins)};
}

const std::vector<std::string> kHorseColumns = {
    "category",   "position", "name", "year", "other_name", "other_position",
    "starts",     "wins",     "graded_wins"};

// Nothing is escaped here, so the fields must already be free of TAB and LF.
std::string TextLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  return line + "\n";
}

// The first list is taken by value, extended and returned, so calls can be nested to put columns
// on both sides: {"2"} joined with the horse's fields, then with {"repeated"}.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An empty name becomes null, not "". The conversion has to come before JsonString, which works
// byte by byte: the second byte of a Shift-JIS character can be 0x5C and would be escaped as a
// backslash.
std::string JsonText(const std::string& sjis) {
  return sjis.empty() ? "null" : JsonString(SjisToUtf8(sjis));
}
// A missing race record gives null, where text has "-" and csv an empty field.
std::string JsonFigure(const FamilyHorse& h, uint8_t v) {
  return h.race.found ? std::to_string(v) : "null";
}
// The object is written even when the parent has no name; its name is then null.
std::string JsonParent(const FamilyParent& p) {
  return "{\"position\": " + std::to_string(p.pos) + ", \"name\": " + JsonText(p.name) + "}";
}

// The fields of a horse's json object, without its closing brace, so that
// a list or a mark can follow.
std::string HorseJsonFields(const FamilyHorse& h) {
  // Sire and dam are both given here, while the text and csv rows carry the one other parent. A
  // year of 0 becomes null.
  return "{\"category\": \"" + std::string(CategoryWord(h.category)) +
         "\", \"position\": " + std::to_string(h.pos) + ", \"name\": " + JsonText(h.name) +
         ", \"year\": " + (h.year ? std::to_string(h.year) : "null") +
         ", \"sire\": " + JsonParent(h.sire) + ", \"dam\": " + JsonParent(h.dam) +
         ", \"starts\": " + JsonFigure(h, h.race.starts) +
         ", \"wins\": " + JsonFigure(h, h.race.wins) +
         ", \"graded_wins\": " + JsonFigure(h, h.race.gradedWins);
}

// The callback must return a std::string, complete with any closing brace. An empty list gives
// "[]".
template <class T, class Each>
std::string JsonArray(const std::vector<T>& items, Each each) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + each(items[i]);
  return out + "]";
}

// Starts with a comma, so it has to follow at least one key of an open object.
std::string UnopenedJson(const std::vector<std::string>& files) {
  return ", \"unopened_files\": " +
         JsonArray(files, [](const std::string& f) { return JsonString(SjisToUtf8(f)); });
}

size_t FullCount(const std::vector<FamilyHorse>& horses) {
  size_t n = 0;
  for (const FamilyHorse& h : horses) n += h.full;
  return n;
}

// Calls each(node, generation) for the nodes of a tree, each mare before
// her own offspring.
void WalkTree(const std::vector<FamilyNode>& nodes, int generation,
              const std::function<void(const FamilyNode&, int)>& each) {
  // The recursion ends at nodes without offspring. For mares A, with foals B and C, and D the
  // calls are A 1, B 2, C 2, D 1.
  for (const FamilyNode& node : nodes) {
    each(node, generation);
    WalkTree(node.offspring, generation + 1, each);
  }
}

std::string NodeJson(const FamilyNode& node) {
  std::string out = HorseJsonFields(node.horse);
  // Just broodmares get these two keys, with "[]" when no foal is listed; a stallion or runner
  // closes right after its figures. NodeJson calls itself through JsonArray for the next
  // generation.
  if (node.horse.category == kBroodmare) {
    out += std::string(", \"repeated\": ") + (node.repeated ? "true" : "false");
    out += ", \"offspring\": " + JsonArray(node.offspring, NodeJson);
  }
  return out + "}";
}

}  // namespace

std::string OffspringText(const OffspringList& list) {
  std::string out;
  for (const FamilyHorse& h : list.offspring) out += TextLine(HorseFields(h, Form::kText));
  const OffspringCounts n = CountOffspring(list.offspring);
  return out + "offspring " + std::to_string(n.horses) + " starters " +
         std::to_string(n.starters) + " winners " + std::to_string(n.winners) + "\n";
}

std::string OffspringCsv(const OffspringList& list) {
  std::string out = CsvRow(kHorseColumns);
  for (const FamilyHorse& h : list.offspring) out += CsvRow(HorseFields(h, Form::kCsv));
  return out;
}

std::string OffspringJson(const OffspringList& list) {
  const OffspringCounts n = CountOffspring(list.offspring);
  // The parent's object is left open by HorseJsonFields; the brace before the line end closes it,
  // while the lambda closes each foal's.
  return HorseJsonFields(list.parent) +
         ", \"offspring\": " + JsonArray(list.offspring, [](const FamilyHorse& h) {
           return HorseJsonFields(h) + "}";
         }) +
         ", \"counts\": {\"offspring\": " + std::to_string(n.horses) +
         ", \"starters\": " + std::to_string(n.starters) +
         ", \"winners\": " + std::to_string(n.winners) + "}" + UnopenedJson(list.unopenedFiles) +
         "}\n";
}

std::string SiblingsText(const SiblingList& list) {
  std::string out;
  for (const FamilyHorse& h : list.siblings)
    out += TextLine(Joined(HorseFields(h, Form::kText), {h.full ? "full" : "half"}));
  return out + "siblings " + std::to_string(list.siblings.size()) + " full " +
         std::to_string(FullCount(list.siblings)) + "\n";
}

std::string SiblingsCsv(const SiblingList& list) {
  // The added column matches the last field of every row below, "true" or "false", where the text
  // form says "full" or "half".
  std::string out = CsvRow(Joined(kHorseColumns, {"full"}));
  for (const FamilyHorse& h : list.siblings)
    out += CsvRow(Joined(HorseFields(h, Form::kCsv), {h.full ? "true" : "false"}));
  return out;
}

std::string SiblingsJson(const SiblingList& list) {
  return HorseJsonFields(list.horse) +
         ", \"siblings\": " + JsonArray(list.siblings, [](const FamilyHorse& h) {
           return HorseJsonFields(h) + ", \"full\": " + (h.full ? "true" : "false") + "}";
         }) +
         ", \"counts\": {\"siblings\": " + std::to_string(list.siblings.size()) +
         ", \"full\": " + std::to_string(FullCount(list.siblings)) + "}" +
         UnopenedJson(list.unopenedFiles) + "}\n";
}

std::string FamilyText(const FemaleFamily& family) {
  std::string out;
  size_t horses = 0;
  // Every node counts, so a mare that is marked as repeated adds to the total again. Generation
  // numbers start at 1 with the mare's own offspring; the mare herself has no line.
  WalkTree(family.offspring, 1, [&](const FamilyNode& node, int generation) {
    ++horses;
    const std::vector<std::string> fields = HorseFields(node.horse, Form::kText);
    out += TextLine(Joined(Joined({std::to_string(generation)}, fields),
                           {node.repeated ? "repeated" : "-"}));
  });
  return out + "family " + std::to_string(horses) + " generations " +
         std::to_string(family.depth) + "\n";
}

std::string FamilyCsv(const FemaleFamily& family) {
  // Flat rows lose the nesting of the tree, so dam_position is added to tie a foal to its dam's
  // row. The order here must follow the row built in the walk.
  std::string out =
      CsvRow(Joined(Joined({"generation"}, kHorseColumns), {"dam_position", "repeated"}));
  WalkTree(family.offspring, 1, [&](const FamilyNode& node, int generation) {
    const std::vector<std::string> fields = HorseFields(node.horse, Form::kCsv);
    out += CsvRow(Joined(Joined({std::to_string(generation)}, fields),
                         {std::to_string(node.horse.dam.pos), node.repeated ? "true" : "false"}));
  });
  return out;
}

std::string FamilyJson(const FemaleFamily& family) {
  // The starting mare is the outer object, and the tree hangs nested under her "offspring" key.
  return HorseJsonFields(family.mare) + ", \"depth\": " + std::to_string(family.depth) +
         ", \"offspring\": " + JsonArray(family.offspring, NodeJson) +
         UnopenedJson(family.unopenedFiles) + "}\n";
}

}  // namespace zelkova::cli
