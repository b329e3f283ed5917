#include "format_records.h"

#include <charconv>
#include <cstdio>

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
  char text[16];
  std::snprintf(text, sizeof text, "%u.%02u", blood / 100, blood % 100);
  return text;
}

// The text of a Shift-JIS field as the output wants it, blanks trimmed.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The course as the race lines show it, with its surface ("3200T" ->
// "3200芝"), without the lines' padding and the ':' after it.
std::string CourseText(const std::string& course) {
  std::string shown = Trimmed(FormatCourse(Trimmed(course)));
  if (!shown.empty() && shown.back() == ':') shown.pop_back();
  return Trimmed(shown);
}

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

// The crosses in the cross table's order: the male crosses, then the
// female ones, each in the list's order.
std::vector<const CCrossEntry*> TableOrder(const CrossList& crosses) {
  std::vector<const CCrossEntry*> order;
  for (int male : {1, 0})
    for (const auto& c : crosses)
      if ((c->m_nMale != 0) == (male != 0)) order.push_back(c.get());
  return order;
}

Json CrossesJson(const CrossList& crosses) {
  Json list = Json::array();
  for (const CCrossEntry* c : TableOrder(crosses)) {
    list.push_back({{"name", JsonText(c->m_strName)},
                    {"year", JsonYear(c->m_nYear)},
                    {"share", JsonHundredths(c->m_nBlood)},
                    {"pattern", JsonText(c->m_strPattern)},
                    {"male", c->m_nMale != 0}});
  }
  return list;
}

// The figures of age index a (1..6), or 0 past the lists' ends.
unsigned Figure(const std::vector<uint8_t>& list, size_t a) { return a < list.size() ? list[a] : 0; }

size_t RaceCount(const CResultsData& r) {
  size_t n = r.RaceNames().size();
  if (r.Grades().size() < n) n = r.Grades().size();
  if (r.Courses().size() < n) n = r.Courses().size();
  if (r.FinishCodes().size() < n) n = r.FinishCodes().size();
  return n;
}

Json ResultsJson(const CResultsData& r) {
  Json ages = Json::array();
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
  return {{"title", JsonText(Trimmed(r.TitleText()))},
          {"career", {{"starts", Figure(r.Starts(), 0)}, {"wins", Figure(r.Wins(), 0)}}},
          {"ages", std::move(ages)},
          {"races", std::move(races)}};
}

// The coefficient's percent as its text line shows it (two decimals,
// rounded half up), as a number.
Json CoefficientPercent(const Pedigree& d) {
  const std::string text = CoefficientPercentText(CoefficientOf(d, d.m_nGenerations));
  double percent = 0;
  std::from_chars(text.data(), text.data() + text.size(), percent);
  return percent;
}

}  // namespace

std::string CsvField(const std::string& text) {
  bool quote = false;
  for (unsigned char b : text)
    if (b == ',' || b == '"' || b < 0x20 || b == 0x7F) quote = true;
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvRow(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + CsvField(fields[i]);
  return out + "\r\n";
}

Json JsonText(const std::string& sjis) { return ShownText(sjis); }

Json JsonYear(int year) { return year == 0 ? Json(nullptr) : Json(year); }

Json JsonHundredths(unsigned value) { return value / 100.0; }

std::string JsonLine(const Json& object) {
  // The texts are valid UTF-8 (ShownText); a fault would show as U+FFFD.
  return object.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool FoalNameCut(const Pedigree& d) {
  // The foal's name is the sire's, "×" (two bytes) and the dam's, unless cut.
  return d.IsPlanned() && d.Size() >= 3 &&
         d.Name(0).size() < d.Name(1).size() + 2 + d.Name(2).size();
}

std::string ShownFoalName(const Pedigree& d, const std::string& name) {
  return FoalNameCut(d) ? name + kCutMark : name;
}

const char* CategoryWord(int category) {
  static const char* const kWords[3] = {"stallion", "broodmare", "runner"};
  return category >= 0 && category <= 2 ? kWords[category] : "";
}

std::string PedigreeCsv(const Pedigree& d) {
  std::string out = CsvRow({"index", "generation", "side", "name", "year", "position", "group"});
  for (size_t i = 0; i < d.Size(); ++i) {
    const std::string side = i == 0 ? "" : IsSire(int(i)) ? "sire" : "dam";
    out += CsvRow({std::to_string(i), std::to_string(i == 0 ? 0 : GenerationOfIndex(int(i))),
                   side, EscapeText(d.Name(i)), YearField(d.Year(i)), std::to_string(d.Pos(i)),
                   std::to_string(d.DupGroup(i))});
  }
  return out;
}

std::string CrossesCsv(const CrossList& crosses) {
  std::string out = CsvRow({"name", "year", "share", "pattern", "male"});
  for (const CCrossEntry* c : TableOrder(crosses))
    out += CsvRow({EscapeText(c->m_strName), YearField(c->m_nYear), ShareText(c->m_nBlood),
                   EscapeText(c->m_strPattern),
                   c->m_nMale ? "true" : "false"});
  return out;
}

std::string ResultsCsv(const CResultsData& r) {
  std::string out =
      CsvRow({"section", "age", "starts", "wins", "race", "grade", "course", "finish"});
  out += CsvRow({"career", "", std::to_string(Figure(r.Starts(), 0)),
                 std::to_string(Figure(r.Wins(), 0)), "", "", "", ""});
  for (int k = 0; k < kAges; ++k) {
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

std::string HorseJson(const Pedigree& data, const JsonParts& parts) {
  const chart::Subject s = chart::SubjectOf(data);
  const std::string name = s.planned ? ShownFoalName(data, s.name) : s.name;
  Json out = {{"name", JsonText(name)},
              {"year", JsonYear(s.year)},
              {"category", s.category < 0 ? Json(nullptr) : Json(CategoryWord(s.category))},
              {"position", s.position},
              {"planned", s.planned}};
  if (s.planned) out["name_cut"] = FoalNameCut(data);
  if (parts.ancestors) {
    out["generations"] = data.m_nGenerations;
    out["ancestors"] = AncestorsJson(data, parts.lines);
    out["history"] =
        HistoryJson(data, parts.history ? *parts.history : std::vector<HistoryEntry>());
  }
  if (parts.crosses) out["crosses"] = CrossesJson(*parts.crosses);
  if (parts.coefficient)
    out["coefficient"] = {{"percent", CoefficientPercent(data)},
                          {"generations", data.m_nGenerations}};
  if (parts.results) out["results"] = ResultsJson(*parts.results);
  return JsonLine(out);
}

}  // namespace zelkova::cli
