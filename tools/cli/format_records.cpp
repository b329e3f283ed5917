/*
 * Turns a pedigree, its crosses and a race record into csv tables or one json object, and holds
 * the csv and json helpers that other output code can use. The csv functions each build a header
 * and then rows through CsvRow, with database texts escaped first. HorseJson is the single entry
 * for json: it writes the subject, then adds the parts its caller asked for, and JsonLine turns
 * the object into a line. Crosses come from two sources, the cross list and the analysis, which
 * are matched by group number, so both must belong to the same pedigree.
 */
#include "format_records.h"

#include <charconv>
#include <cstdio>

#include "analysis/ancestor_graph.h"
#include "analysis/inbreeding.h"
#include "database/pedigree_index.h"
#include "database/pedigree_doc.h"
#include "format_text.h"
#include "platform/codec.h"
#include "records/results_text.h"
#include "view/chart_subject.h"

namespace zelkova::cli {
namespace {

constexpr int kFirstAge = 3;  // age index 1 is the three-year-olds
constexpr int kAges = 6;      // ages 3 to 7, then 8 and over
constexpr char kCutMark[] = "\x81\x63";  // "…", after a name that was cut

std::string YearField(int year) { return year == 0 ? std::string() : std::to_string(year); }

// Hundredths of a percent as a decimal number: 937 -> "9.37".
std::string ShareText(unsigned blood) {
  // The two-digit remainder keeps its leading zero: 905 gives "9.05". Sixteen bytes hold the
  // largest 32-bit value, which needs eleven characters and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%u.%02u", blood / 100, blood % 100);
  return text;
}

// A decimal text as a json number: "3.13" -> 3.13.
Json NumberOf(const std::string& text) {
  // from_chars ignores the locale, so the point is read as a decimal point everywhere. A text that
  // does not begin with a number leaves the 0 set here.
  double number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

// The text of a Shift-JIS field as the output wants it, blanks trimmed.
std::string Trimmed(const std::string& text) {
  // Searching byte by byte works in Shift-JIS because a blank (0x20) is never the second byte of a
  // double-byte character. A text of blanks alone must return early, as substr would throw on a
  // start of npos.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The course as the race lines show it, with its surface ("3200T" ->
// "3200芝"), without the lines' padding and the ':' after it.
std::string CourseText(const std::string& course) {
  // The order matters: the outer blanks go first so that a ':' is the last byte, and the final
  // trim removes blanks that stood before it. A ':' cannot be half of a double-byte character
  // either.
  std::string shown = Trimmed(FormatCourse(Trimmed(course)));
  if (!shown.empty() && shown.back() == ':') shown.pop_back();
  return Trimmed(shown);
}

// Starts at 1 because index 0 is the subject, which HorseJson describes in the outer object.
Json AncestorsJson(const Pedigree& d, const std::vector<std::optional<uint32_t>>* lines) {
  Json list = Json::array();
  for (size_t i = 1; i < d.Size(); ++i) {
    Json ancestor = {{"index", i},
                     {"generation", GenerationOfIndex(int(i))},
                     {"side", IsSire(int(i)) ? "sire" : "dam"},
                     {"name", JsonText(d.Name(i))},
                     {"year", JsonYear(d.Year(i))},
                     {"position", d.Pos(i)},
                     {"group", d.DupGroup(i)}};
    // Without `lines` the key is left out. With it each ancestor has the key, null both for no
    // line and for an index past the end of the list.
    if (lines) {
      const std::optional<uint32_t> line = i < lines->size() ? (*lines)[i] : std::nullopt;
      ancestor["line"] = line ? Json(*line) : Json(nullptr);
    }
    list.push_back(std::move(ancestor));
  }
  return list;
}

Json HistoryJson(const Pedigree& d, const std::vector<HistoryEntry>& history) {
  Json list = Json::array();
  for (const HistoryEntry& entry : history) {
    // A planned mating: "planned", its stallion's and its mare's positions.
    const PedigreeSubject& subject = entry.m_subject;
    const bool planned = subject.planned;
    // Whether a name was cut is judged from this pedigree alone, so the mark can only be given to
    // an entry that carries this pedigree's own foal name; other planned matings keep their name
    // as stored.
    const std::string name = planned && entry.m_strName == d.Name(0)
                                 ? ShownFoalName(d, entry.m_strName)
                                 : entry.m_strName;
    Json item = {{"category", planned ? "planned" : CategoryWord(subject.category)},
                 {"position", subject.pos}};
    if (planned) item["dam_position"] = subject.damPos;
    item["name"] = JsonText(name);
    list.push_back(std::move(item));
  }
  return list;
}

// A list of generations: [4, 5].
Json GenerationsJson(const std::vector<int>& generations) {
  Json list = Json::array();
  for (int g : generations) list.push_back(g);
  return list;
}

// An exact share in 2^-12ths as a number of percent: 384 -> 9.375 (a
// whole number of 2^-10ths of a percent times 25, exact in a double).
Json ExactShare(uint32_t share) { return share * 100.0 / (1 << kShareShift); }

// The generations joined by blanks for a csv field: "4 5".
std::string GenerationsField(const std::vector<int>& generations) {
  // The blank goes before each number but the first, and an empty list gives an empty field.
  std::string text;
  for (int g : generations) text += (text.empty() ? "" : " ") + std::to_string(g);
  return text;
}

// Name, year, share and pattern come from the cross list, the sides and the exact share from the
// analysis. Entry k of the list belongs to group k + 1.
Json CrossesJson(const CrossList& crosses, const PedigreeAnalysis& analysis) {
  const std::vector<const AnalysedCross*> byGroup = CrossesByGroup(analysis);
  Json list = Json::array();
  for (size_t k : TableOrder(crosses)) {
    const CCrossEntry* c = crosses[k].get();
    Json item = {{"name", JsonText(c->m_strName)},
                 {"year", JsonYear(c->m_nYear)},
                 {"share", JsonHundredths(c->m_nBlood)},
                 {"pattern", JsonText(c->m_strPattern)},
                 {"male", c->m_nMale != 0}};
    // byGroup reaches only to the highest analysed group and has null for gaps, so both tests are
    // needed before the pointer is used. An entry without a match keeps just the first five keys.
    if (k + 1 < byGroup.size() && byGroup[k + 1]) {
      const AnalysedCross& a = *byGroup[k + 1];
      const char* from = InheritedFrom(a.m_nSource);
      item["sire_side"] = GenerationsJson(a.m_aSireSide);
      item["dam_side"] = GenerationsJson(a.m_aDamSide);
      item["exact_share"] = ExactShare(a.m_nShare);
      item["inherited_from"] = from ? Json(from) : Json(nullptr);
    }
    list.push_back(std::move(item));
  }
  return list;
}

// The ancestors known per generation: the places, the known ones, the
// distinct horses among them, the known places in percent (exact) and the
// ancestor loss in percent (two decimals).
Json CompletenessJson(const PedigreeAnalysis& analysis) {
  Json list = Json::array();
  // Known places are divided as doubles, so 6 of 8 gives 75.0, while the loss goes through its
  // text form to carry the same rounding as the text output.
  for (const GenerationCount& g : analysis.m_aGeneration) {
    list.push_back({{"generation", g.m_nGeneration},
                    {"places", g.m_nPlaces},
                    {"known", g.m_nKnown},
                    {"distinct", g.m_nDistinct},
                    {"percent", g.m_nKnown * 100.0 / g.m_nPlaces},
                    {"loss", NumberOf(LossPercentText(g))}});
  }
  return list;
}

// The figures of age index a (1..6), or 0 past the lists' ends.
unsigned Figure(const std::vector<uint8_t>& list, size_t a) { return a < list.size() ? list[a] : 0; }

// The four lists run in parallel but may differ in length, so the shortest sets the count: lengths
// 5, 5, 4 and 5 give 4 races. This keeps the indexing in ResultsJson and ResultsCsv within each
// list.
size_t RaceCount(const CResultsData& r) {
  size_t n = r.RaceNames().size();
  if (r.Grades().size() < n) n = r.Grades().size();
  if (r.Courses().size() < n) n = r.Courses().size();
  if (r.FinishCodes().size() < n) n = r.FinishCodes().size();
  return n;
}

Json ResultsJson(const CResultsData& r) {
  Json ages = Json::array();
  // k runs from 0 to 5, reading age indexes 1 to 6 for ages 3 to 8. Ages without starts are kept
  // with zeros, unlike in ResultsCsv.
  for (int k = 0; k < kAges; ++k) {
    ages.push_back({{"age", kFirstAge + k},
                    {"starts", Figure(r.Starts(), k + 1)},
                    {"wins", Figure(r.Wins(), k + 1)}});
  }
  Json races = Json::array();
  for (size_t k = 0; k < RaceCount(r); ++k) {
    races.push_back({{"name", JsonText(Trimmed(r.RaceNames()[k]))},
                     {"grade", r.Grades()[k]},
                     {"course", JsonText(CourseText(r.Courses()[k]))},
                     {"finish", JsonText(FormatFinish(r.FinishCodes()[k]))}});
  }
  // Index 0 of the starts and wins holds the career figures, which is why the ages above begin at
  // index 1.
  return {{"title", JsonText(Trimmed(r.TitleText()))},
          {"career", {{"starts", Figure(r.Starts(), 0)}, {"wins", Figure(r.Wins(), 0)}}},
          {"ages", std::move(ages)},
          {"races", std::move(races)}};
}

// The coefficients as their text lines show them (two decimals, rounded
// half up), as numbers.
Json CoefficientJson(const PedigreeAnalysis& analysis) {
  return {{"percent", NumberOf(CoefficientPercentText(analysis.m_nCoefficient, kPathShift))},
          {"percent_fa", NumberOf(FractionPercentText(analysis.m_dAncestorCoefficient))},
          {"generations", analysis.m_nGenerations}};
}

}  // namespace

std::string CsvField(const std::string& text) {
  bool quote = false;
  // The bytes are read as unsigned: with a signed char the high bytes of Japanese text would be
  // negative, pass the test against 0x20 and get every such field quoted.
  for (unsigned char b : text)
    if (b == ',' || b == '"' || b < 0x20 || b == 0x7F) quote = true;
  if (!quote) return text;
  // A quote inside is written twice, so a"b becomes "a""b".
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// An empty field still gets its comma: the fields a, empty and b give a,,b.
std::string CsvRow(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + CsvField(fields[i]);
  return out + "\r\n";
}

// Escapes are applied twice over: ShownText turns a tab into a backslash and a t, and the json
// writer then doubles that backslash. A json reader gets back the same escaped text as the text
// output shows.
Json JsonText(const std::string& sjis) { return ShownText(sjis); }

Json JsonYear(int year) { return year == 0 ? Json(nullptr) : Json(year); }

Json JsonHundredths(unsigned value) { return value / 100.0; }

// An indent of -1 keeps the object on one line, and the false leaves non-ASCII characters as
// UTF-8. With the replace handler, dump does not throw on invalid UTF-8.
std::string JsonLine(const Json& object) {
  // The texts are valid UTF-8 (ShownText); a fault would show as U+FFFD.
  return object.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The size test must come before the names at indexes 1 and 2 are read. For example, parents'
// names of 18 and 16 bytes need 36, so a stored foal name of 30 bytes counts as cut.
bool FoalNameCut(const Pedigree& d) {
  // The foal's name is the sire's, "×" (two bytes) and the dam's, unless cut.
  return d.IsPlanned() && d.Size() >= 3 &&
         d.Name(0).size() < d.Name(1).size() + 2 + d.Name(2).size();
}

// The decision rests on the pedigree and not on `name`, so pass only the name of this pedigree's
// foal.
std::string ShownFoalName(const Pedigree& d, const std::string& name) {
  return FoalNameCut(d) ? name + kCutMark : name;
}

const char* CategoryWord(int category) {
  static const char* const kWords[3] = {"stallion", "broodmare", "runner"};
  // An unknown category gives an empty string and never null, so callers can build a std::string
  // from the result directly.
  return category >= 0 && category <= 2 ? kWords[category] : "";
}

std::string PedigreeCsv(const Pedigree& d) {
  std::string out = CsvRow({"index", "generation", "side", "name", "year", "position", "group"});
  for (size_t i = 0; i < d.Size(); ++i) {
    // The subject is handled apart because it is neither a sire nor a dam in its own pedigree.
    const std::string side = i == 0 ? "" : IsSire(int(i)) ? "sire" : "dam";
    out += CsvRow({std::to_string(i), std::to_string(i == 0 ? 0 : GenerationOfIndex(int(i))),
                   side, EscapeText(d.Name(i)), YearField(d.Year(i)), std::to_string(d.Pos(i)),
                   std::to_string(d.DupGroup(i))});
  }
  return out;
}

// Two passes keep the list's order within each sex: male flags 0, 1, 0, 1 give 1, 3, 0, 2. Indexes
// are returned, not entries, because callers derive the group number from them.
std::vector<size_t> TableOrder(const CrossList& crosses) {
  std::vector<size_t> order;
  for (int male : {1, 0})
    for (size_t k = 0; k < crosses.size(); ++k)
      if ((crosses[k]->m_nMale != 0) == (male != 0)) order.push_back(k);
  return order;
}

// The pointers refer into analysis.m_aCross, so they hold only while the analysis lives and that
// vector is left unchanged. Do not pass a temporary.
std::vector<const AnalysedCross*> CrossesByGroup(const PedigreeAnalysis& analysis) {
  std::vector<const AnalysedCross*> byGroup;
  for (const AnalysedCross& cross : analysis.m_aCross) {
    // Groups can come in any order; the vector grows as needed and fills gaps with null. Groups 2
    // and 5 give six slots, with 0, 1, 3 and 4 null.
    if (cross.m_nGroup >= byGroup.size()) byGroup.resize(size_t(cross.m_nGroup) + 1, nullptr);
    byGroup[cross.m_nGroup] = &cross;
  }
  return byGroup;
}

// The null result has to be tested before use; the text form shows it as "-", csv as an empty
// field and json as null.
const char* InheritedFrom(CrossSource source) {
  switch (source) {
    case CrossSource::kSire: return "sire";
    case CrossSource::kDam: return "dam";
    case CrossSource::kMating: break;
  }
  return nullptr;
}

std::string CrossFieldsText(const AnalysedCross& cross) {
  const char* from = InheritedFrom(cross.m_nSource);
  return "\t" + SideFormText(cross) + "\t" + ExactPercentText(cross.m_nShare, kShareShift) + "%\t" +
         (from ? from : "-");
}

std::string CrossesCsv(const CrossList& crosses, const PedigreeAnalysis& analysis) {
  const std::vector<const AnalysedCross*> byGroup = CrossesByGroup(analysis);
  std::string out = CsvRow({"name", "year", "share", "pattern", "male", "sire_side", "dam_side",
                            "exact_share", "inherited_from"});
  for (size_t k : TableOrder(crosses)) {
    const CCrossEntry* c = crosses[k].get();
    std::vector<std::string> fields = {EscapeText(c->m_strName), YearField(c->m_nYear),
                                       ShareText(c->m_nBlood), EscapeText(c->m_strPattern),
                                       c->m_nMale ? "true" : "false"};
    // The same two tests as in CrossesJson guard the lookup, and the four fields are added in the
    // order of the header.
    if (k + 1 < byGroup.size() && byGroup[k + 1]) {
      const AnalysedCross& a = *byGroup[k + 1];
      const char* from = InheritedFrom(a.m_nSource);
      fields.insert(fields.end(), {GenerationsField(a.m_aSireSide), GenerationsField(a.m_aDamSide),
                                   ExactPercentText(a.m_nShare, kShareShift), from ? from : ""});
    }
    out += CsvRow(fields);
  }
  return out;
}

// Three kinds of row share one table, told apart by "section". Columns a section does not use are
// written empty, so each row has all eight fields.
std::string ResultsCsv(const CResultsData& r) {
  std::string out =
      CsvRow({"section", "age", "starts", "wins", "race", "grade", "course", "finish"});
  out += CsvRow({"career", "", std::to_string(Figure(r.Starts(), 0)),
                 std::to_string(Figure(r.Wins(), 0)), "", "", "", ""});
  for (int k = 0; k < kAges; ++k) {
    // An age without starts gets no row, so a reader must take a missing age as zero.
    if (Figure(r.Starts(), k + 1) == 0) continue;
    out += CsvRow({"age", std::to_string(kFirstAge + k), std::to_string(Figure(r.Starts(), k + 1)),
                   std::to_string(Figure(r.Wins(), k + 1)), "", "", "", ""});
  }
  for (size_t k = 0; k < RaceCount(r); ++k)
    out += CsvRow({"race", "", "", "", EscapeText(Trimmed(r.RaceNames()[k])),
                   std::to_string(r.Grades()[k]), EscapeText(CourseText(r.Courses()[k])),
                   EscapeText(FormatFinish(r.FinishCodes()[k]))});
  return out;
}

// Nothing is owned or kept: the pointers in `parts` need to stay valid only during the call, and a
// null one leaves its part out.
std::string HorseJson(const Pedigree& data, const JsonParts& parts) {
  const chart::Subject s = chart::SubjectOf(data);
  const std::string name = s.planned ? ShownFoalName(data, s.name) : s.name;
  Json out = {{"name", JsonText(name)},
              {"year", JsonYear(s.year)},
              {"category", s.category < 0 ? Json(nullptr) : Json(CategoryWord(s.category))},
              {"position", s.position},
              {"planned", s.planned}};
  // The key exists only for a planned foal, so its absence does not mean that a name was checked
  // and found whole.
  if (s.planned) out["name_cut"] = FoalNameCut(data);
  // A null history still writes an empty "history" array, so the key is present whenever the
  // ancestors are.
  if (parts.ancestors) {
    out["generations"] = data.m_nGenerations;
    out["ancestors"] = AncestorsJson(data, parts.lines);
    out["history"] =
        HistoryJson(data, parts.history ? *parts.history : std::vector<HistoryEntry>());
  }
  // The analysis is run once for both parts and skipped when neither is wanted. It covers the
  // generations the pedigree was built with, and parts.crosses must come from this same pedigree
  // for the group numbers to match.
  if (parts.crosses || parts.coefficient) {
    const PedigreeAnalysis analysis = AnalysePedigree(data, data.m_nGenerations);
    if (parts.crosses) {
      out["crosses"] = CrossesJson(*parts.crosses, analysis);
      out["completeness"] = CompletenessJson(analysis);
    }
    if (parts.coefficient) out["coefficient"] = CoefficientJson(analysis);
  }
  if (parts.results) out["results"] = ResultsJson(*parts.results);
  return JsonLine(out);
}

}  // namespace zelkova::cli
