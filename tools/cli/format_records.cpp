#include "format_records.h"

#include <cstdio>

#include "analysis/inbreeding.h"
#include "database/pedigree_index.h"
#include "database/pedigree_doc.h"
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

std::string JsonName(const std::string& sjis) { return JsonString(SjisToUtf8(sjis)); }

// The course as the race lines show it, with its surface ("3200T" ->
// "3200芝"), without the lines' padding and the ':' after it.
std::string CourseText(const std::string& course) {
  std::string shown = Trimmed(FormatCourse(Trimmed(course)));
  if (!shown.empty() && shown.back() == ':') shown.pop_back();
  return Trimmed(shown);
}
std::string JsonYear(int year) { return year == 0 ? "null" : std::to_string(year); }

template <class Each>
std::string JsonArray(size_t n, Each each) {
  std::string out = "[";
  for (size_t i = 0; i < n; ++i) out += (i ? ", " : "") + each(i);
  return out + "]";
}

std::string AncestorsJson(const Pedigree& d) {
  const size_t n = d.Size();
  return JsonArray(n > 0 ? n - 1 : 0, [&d](size_t k) {
    const size_t i = k + 1;
    return "{\"index\": " + std::to_string(i) +
           ", \"generation\": " + std::to_string(GenerationOfIndex(int(i))) +
           ", \"side\": \"" + (IsSire(int(i)) ? "sire" : "dam") + "\", \"name\": " +
           JsonName(d.Name(i)) + ", \"year\": " + JsonYear(d.Year(i)) +
           ", \"position\": " + std::to_string(d.Pos(i)) +
           ", \"group\": " + std::to_string(d.DupGroup(i)) + "}";
  });
}

std::string HistoryJson(const Pedigree& d, const std::vector<HistoryEntry>& history) {
  return JsonArray(history.size(), [&d, &history](size_t k) {
    // A planned mating: "planned", its stallion's and its mare's positions.
    const PedigreeSubject& subject = history[k].m_subject;
    const bool planned = subject.planned;
    const std::string name = planned && history[k].m_strName == d.Name(0)
                                 ? ShownFoalName(d, history[k].m_strName)
                                 : history[k].m_strName;
    return "{\"category\": \"" +
           std::string(planned ? "planned" : CategoryWord(subject.category)) +
           "\", \"position\": " + std::to_string(subject.pos) +
           (planned ? ", \"dam_position\": " + std::to_string(subject.damPos) : std::string()) +
           ", \"name\": " + JsonName(name) + "}";
  });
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

std::string CrossesJson(const CrossList& crosses) {
  const std::vector<const CCrossEntry*> order = TableOrder(crosses);
  return JsonArray(order.size(), [&order](size_t k) {
    const CCrossEntry& c = *order[k];
    return "{\"name\": " + JsonName(c.m_strName) + ", \"year\": " + JsonYear(c.m_nYear) +
           ", \"share\": " + ShareText(c.m_nBlood) + ", \"pattern\": " +
           JsonName(c.m_strPattern) + ", \"male\": " + (c.m_nMale ? "true" : "false") + "}";
  });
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

std::string ResultsJson(const CResultsData& r) {
  std::string out = "{\"title\": " + JsonName(Trimmed(r.TitleText())) +
                    ", \"career\": {\"starts\": " + std::to_string(Figure(r.Starts(), 0)) +
                    ", \"wins\": " + std::to_string(Figure(r.Wins(), 0)) + "}, \"ages\": ";
  out += JsonArray(kAges, [&r](size_t k) {
    return "{\"age\": " + std::to_string(kFirstAge + k) +
           ", \"starts\": " + std::to_string(Figure(r.Starts(), k + 1)) +
           ", \"wins\": " + std::to_string(Figure(r.Wins(), k + 1)) + "}";
  });
  out += ", \"races\": ";
  out += JsonArray(RaceCount(r), [&r](size_t k) {
    return "{\"name\": " + JsonName(Trimmed(r.RaceNames()[k])) +
           ", \"grade\": " + std::to_string(r.Grades()[k]) +
           ", \"course\": " + JsonName(CourseText(r.Courses()[k])) +
           ", \"finish\": " + JsonName(FormatFinish(r.FinishCodes()[k])) + "}";
  });
  return out + "}";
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

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char b : utf8) {
    switch (b) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (b < 0x20 || b == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", b);
          out += hex;
        } else {
          out += static_cast<char>(b);
        }
    }
  }
  return out + "\"";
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
                   side, d.Name(i), YearField(d.Year(i)), std::to_string(d.Pos(i)),
                   std::to_string(d.DupGroup(i))});
  }
  return out;
}

std::string CrossesCsv(const CrossList& crosses) {
  std::string out = CsvRow({"name", "year", "share", "pattern", "male"});
  for (const CCrossEntry* c : TableOrder(crosses))
    out += CsvRow({c->m_strName, YearField(c->m_nYear), ShareText(c->m_nBlood), c->m_strPattern,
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
    out += CsvRow({"race", "", "", "", Trimmed(r.RaceNames()[k]), std::to_string(r.Grades()[k]),
                   CourseText(r.Courses()[k]), FormatFinish(r.FinishCodes()[k])});
  return out;
}

std::string HorseJson(const Pedigree& data, const JsonParts& parts) {
  const chart::Subject s = chart::SubjectOf(data);
  const std::string name = s.planned ? ShownFoalName(data, s.name) : s.name;
  std::string out = "{\"name\": " + JsonName(name) + ", \"year\": " + JsonYear(s.year) +
                    ", \"category\": " +
                    (s.category < 0 ? std::string("null")
                                    : "\"" + std::string(CategoryWord(s.category)) + "\"") +
                    ", \"position\": " + std::to_string(s.position) +
                    ", \"planned\": " + (s.planned ? "true" : "false");
  if (s.planned) out += std::string(", \"name_cut\": ") + (FoalNameCut(data) ? "true" : "false");
  if (parts.ancestors) {
    out += ", \"generations\": " + std::to_string(data.m_nGenerations);
    out += ", \"ancestors\": " + AncestorsJson(data);
    out += ", \"history\": " +
           HistoryJson(data, parts.history ? *parts.history : std::vector<HistoryEntry>());
  }
  if (parts.crosses) out += ", \"crosses\": " + CrossesJson(*parts.crosses);
  if (parts.coefficient) {
    out += ", \"coefficient\": {\"percent\": " +
           CoefficientPercentText(CoefficientOf(data, data.m_nGenerations)) +
           ", \"generations\": " + std::to_string(data.m_nGenerations) + "}";
  }
  if (parts.results) out += ", \"results\": " + ResultsJson(*parts.results);
  return out + "}\n";
}

}  // namespace zelkova::cli
