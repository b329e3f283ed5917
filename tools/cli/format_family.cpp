/*
 * Builds the finished output of three commands as strings: a horse's offspring, its siblings and a
 * mare's female line. The text and csv forms take the same row from HorseFields, let Joined add
 * what is particular to the command, and end it with TextLine or CsvRow. The json forms start from
 * FamilyHorseJson and add lists and counts to that object. For the female line, text and csv
 * flatten the tree with WalkTree, while json keeps it nested through NodeJson. The functions
 * change no shared state, so they can be called in any order.
 */
#include "format_family.h"

#include <functional>
#include <vector>

#include "format_records.h"
#include "format_text.h"

namespace zelkova::cli {
namespace {

// The fields every line of a horse has, in the order of the text and csv
// forms: the horse, its other parent and its race figures, the names
// escaped. Text shows an unknown figure as "-"; csv leaves it and a year
// of 0 (none) empty, as the other csv tables do.
enum class Form { kText, kCsv };
// The result matches kHorseColumns position by position, so a field added, removed or moved here
// needs the same change there, or the csv header no longer fits its rows.
std::vector<std::string> HorseFields(const FamilyHorse& h, Form form) {
  const bool text = form == Form::kText;
  // A horse with a race record but no wins gives "0", which stays distinct from the unknown figure
  // of a horse without a record.
  const auto figure = [&h, text](uint8_t v) {
    return h.race.found ? std::to_string(v) : std::string(text ? "-" : "");
  };
  return {CategoryWord(h.category),
          std::to_string(h.pos),
          EscapeText(h.name),
          text || h.year ? std::to_string(h.year) : std::string(),
          EscapeText(h.other.name),
          std::to_string(h.other.pos),
          figure(h.race.starts),
          figure(h.race.wins),
          figure(h.race.gradedWins)};
}

const std::vector<std::string> kHorseColumns = {
    "category",   "position", "name", "year", "other_name", "other_position",
    "starts",     "wins",     "graded_wins"};

// The tab goes before each field but the first, so an empty field still holds its place. Nothing
// is escaped here: a raw tab or line break in a field would shift or split the line.
std::string TextLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  return line + "\n";
}

// `a` is taken by value, so passing kHorseColumns extends a copy and leaves the shared list as it
// is.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A name, null when there is none (a parent past the end of its file).
Json JsonName(const std::string& sjis) { return sjis.empty() ? Json(nullptr) : JsonText(sjis); }
Json JsonFigure(const FamilyHorse& h, uint8_t v) { return h.race.found ? Json(v) : Json(nullptr); }
Json JsonParent(const FamilyParent& p) { return {{"position", p.pos}, {"name", JsonName(p.name)}}; }

// The fields of a horse's json object, to which a list or a mark can be
// added.
Json FamilyHorseJson(const FamilyHorse& h) {
  // Both parents are written here, where the text and csv rows carry just `other`. Json keeps
  // insertion order, so whatever a caller adds comes after these keys.
  return {{"category", CategoryWord(h.category)},
          {"position", h.pos},
          {"name", JsonName(h.name)},
          {"year", JsonYear(h.year)},
          {"sire", JsonParent(h.sire)},
          {"dam", JsonParent(h.dam)},
          {"starts", JsonFigure(h, h.race.starts)},
          {"wins", JsonFigure(h, h.race.wins)},
          {"graded_wins", JsonFigure(h, h.race.gradedWins)}};
}

// Starting from Json::array() makes an empty vector come out as [] and not as null.
template <class T, class Each>
Json JsonList(const std::vector<T>& items, Each each) {
  Json list = Json::array();
  for (const T& item : items) list.push_back(each(item));
  return list;
}

Json UnopenedJson(const std::vector<std::string>& files) {
  return JsonList(files, [](const std::string& f) { return JsonText(f); });
}

// Sums the flag itself, so it relies on `full` being 0 or 1.
size_t FullCount(const std::vector<FamilyHorse>& horses) {
  size_t n = 0;
  for (const FamilyHorse& h : horses) n += h.full;
  return n;
}

// Calls each(node, generation) for the nodes of a tree, each mare before
// her own offspring.
void WalkTree(const std::vector<FamilyNode>& nodes, int generation,
              const std::function<void(const FamilyNode&, int)>& each) {
  // The recursion ends at nodes without offspring. With a start value of 1, a foal's own foals are
  // reported as generation 2 and theirs as 3.
  for (const FamilyNode& node : nodes) {
    each(node, generation);
    WalkTree(node.offspring, generation + 1, each);
  }
}

// Passes itself to JsonList, so each level of the tree becomes a nested "offspring" array.
Json NodeJson(const FamilyNode& node) {
  Json out = FamilyHorseJson(node.horse);
  // Only a broodmare gets these two keys; one without offspring here has an empty array, while
  // other horses lack the keys altogether.
  if (node.horse.category == kBroodmare) {
    out["repeated"] = node.repeated;
    out["offspring"] = JsonList(node.offspring, NodeJson);
  }
  return out;
}

}  // namespace

// For an empty list the count line is the whole output.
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

// The parent is the outer object, and the counts come from the same CountOffspring call as in the
// text form, so the two agree.
std::string OffspringJson(const OffspringList& list) {
  const OffspringCounts n = CountOffspring(list.offspring);
  Json out = FamilyHorseJson(list.parent);
  out["offspring"] = JsonList(list.offspring, FamilyHorseJson);
  out["counts"] = {{"offspring", n.horses}, {"starters", n.starters}, {"winners", n.winners}};
  out["unopened_files"] = UnopenedJson(list.unopenedFiles);
  return JsonLine(out);
}

std::string SiblingsText(const SiblingList& list) {
  std::string out;
  for (const FamilyHorse& h : list.siblings)
    out += TextLine(Joined(HorseFields(h, Form::kText), {h.full ? "full" : "half"}));
  return out + "siblings " + std::to_string(list.siblings.size()) + " full " +
         std::to_string(FullCount(list.siblings)) + "\n";
}

std::string SiblingsCsv(const SiblingList& list) {
  // The extra heading pairs with the extra field joined to each row below, ten columns in both.
  std::string out = CsvRow(Joined(kHorseColumns, {"full"}));
  for (const FamilyHorse& h : list.siblings)
    out += CsvRow(Joined(HorseFields(h, Form::kCsv), {h.full ? "true" : "false"}));
  return out;
}

std::string SiblingsJson(const SiblingList& list) {
  Json out = FamilyHorseJson(list.horse);
  out["siblings"] = JsonList(list.siblings, [](const FamilyHorse& h) {
    Json sibling = FamilyHorseJson(h);
    sibling["full"] = h.full;
    return sibling;
  });
  out["counts"] = {{"siblings", list.siblings.size()}, {"full", FullCount(list.siblings)}};
  out["unopened_files"] = UnopenedJson(list.unopenedFiles);
  return JsonLine(out);
}

// Horses are counted during the walk, so the total equals the number of lines printed, repeated
// mares included. The generations figure is taken from family.depth, not from the walk.
std::string FamilyText(const FemaleFamily& family) {
  std::string out;
  size_t horses = 0;
  WalkTree(family.offspring, 1, [&](const FamilyNode& node, int generation) {
    ++horses;
    const std::vector<std::string> fields = HorseFields(node.horse, Form::kText);
    out += TextLine(Joined(Joined({std::to_string(generation)}, fields),
                           {node.repeated ? "repeated" : "-"}));
  });
  return out + "family " + std::to_string(horses) + " generations " +
         std::to_string(family.depth) + "\n";
}

// Rows have twelve fields: the generation, the nine shared ones, then the dam's position and the
// mark. The dam's position links a row to its mother's, which the flat list would otherwise show
// only by order.
std::string FamilyCsv(const FemaleFamily& family) {
  std::string out =
      CsvRow(Joined(Joined({"generation"}, kHorseColumns), {"dam_position", "repeated"}));
  WalkTree(family.offspring, 1, [&](const FamilyNode& node, int generation) {
    const std::vector<std::string> fields = HorseFields(node.horse, Form::kCsv);
    out += CsvRow(Joined(Joined({std::to_string(generation)}, fields),
                         {std::to_string(node.horse.dam.pos), node.repeated ? "true" : "false"}));
  });
  return out;
}

// No generation is written per horse, since the nesting shows it.
std::string FamilyJson(const FemaleFamily& family) {
  Json out = FamilyHorseJson(family.mare);
  out["depth"] = family.depth;
  out["offspring"] = JsonList(family.offspring, NodeJson);
  out["unopened_files"] = UnopenedJson(family.unopenedFiles);
  return JsonLine(out);
}

}  // namespace zelkova::cli
