#include "dbbuild/sources.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "common/category_words.h"
#include "dbbuild/csv_reader.h"
#include "dbbuild/nearest_names.h"
#include "database/name_normalize.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "records/graded_race.h"

namespace zelkova::build {
namespace {

namespace fs = std::filesystem;

const char kUnregisteredUtf8[] = "未登録";

// The country letter of each graded-race source file, by its stem.
struct CCountryFile {
  const char* stem;
  char letter;
};
constexpr CCountryFile kCountryFiles[] = {{"AUS", 'A'}, {"CAN", 'C'}, {"ENG", 'E'}, {"FRA", 'F'},
                                          {"GER", 'G'}, {"IRE", 'I'}, {"ITA", 'R'}, {"JAP", 'J'},
                                          {"NEW", 'N'}, {"USA", 'U'}};

enum class Opened { kOk, kMissing, kNotRegular, kFailed };

// A source file read as CSV, record by record, that knows where it is.
// Fields come out in UTF-8 whatever the file's encoding.
class CSourceFile {
 public:
  // `fieldNames` name the fields in messages ("category", "name", ...).
  CSourceFile(const fs::path& path, SourceEncoding encoding,
              std::vector<const char*> fieldNames, std::string* error)
      : m_path(path), m_encoding(encoding), m_fieldNames(std::move(fieldNames)), m_error(error) {}
  // Reads the whole file and splits it into records. Only a regular file
  // is read: a FIFO, device or directory at the path is never opened for
  // reading and never waited on. Anything but kOk leaves the reason in the
  // error.
  Opened Open() {
    std::string bytes;
    mode_t mode = 0;
    switch (ReadWholeFile(m_path.string(), std::numeric_limits<size_t>::max(), &bytes, &mode)) {
      case FileRead::kOk:
        break;
      case FileRead::kMissing:
        *m_error = m_path.string() + ": cannot open";
        return Opened::kMissing;
      case FileRead::kNotRegular:
        *m_error = m_path.string() + ": not a regular file";
        return Opened::kNotRegular;
      default:
        *m_error = m_path.string() + ": cannot read";
        return Opened::kFailed;
    }
    std::string_view text(bytes);
    const bool bom = text.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom && m_encoding != SourceEncoding::kCp932) text.remove_prefix(3);
    if (m_encoding == SourceEncoding::kDetect) {
      // A file that is valid UTF-8 is UTF-8; anything else is Shift-JIS.
      m_encoding = bom || IsValidUtf8(text) ? SourceEncoding::kUtf8 : SourceEncoding::kCp932;
      m_bDetected = true;
    }
    int line = 0;
    std::string why;
    if (!ParseCsv(text, &m_records, &line, &why)) {
      m_nLine = line;
      Fail(why);
      return Opened::kFailed;
    }
    return Opened::kOk;
  }
  // Opens a file that may be missing: true with *present set when it is
  // there and read or missing; a FIFO, device or directory in its place is
  // taken as missing, with one notice on stderr naming it.
  bool OpenOptional(bool* present) {
    const Opened opened = Open();
    *present = opened == Opened::kOk;
    if (opened == Opened::kNotRegular)
      std::fprintf(stderr, "zelkova-mkdb: %s; read as missing\n", m_error->c_str());
    if (opened == Opened::kMissing || opened == Opened::kNotRegular) m_error->clear();
    return opened != Opened::kFailed;
  }
  // The next record with its fields in UTF-8. False at the end, and when a
  // field is not valid in the file's encoding (Failed() then says so).
  bool Next(std::vector<std::string>* fields) {
    if (m_nNext >= m_records.size()) return false;
    const CCsvRecord& record = m_records[m_nNext++];
    m_pRecord = &record;
    m_nLine = record.line;
    fields->clear();
    for (size_t i = 0; i < record.fields.size(); ++i) {
      const std::string& bytes = record.fields[i];
      const bool cp932 = m_encoding == SourceEncoding::kCp932;
      if (cp932 ? !IsValidCp932(bytes) : !IsValidUtf8(bytes)) {
        std::string why = "\"" + ShowBytes(bytes, m_encoding) + "\" is not valid " +
                          (cp932 ? "Shift-JIS (cp932)" : "UTF-8");
        if (m_bDetected && cp932)
          why += "; the file is not valid UTF-8, so it is read as Shift-JIS "
                 "(--encoding utf-8|cp932 chooses)";
        m_bFailed = true;
        return FailField(i, why);
      }
      fields->push_back(cp932 ? SjisToUtf8(bytes) : bytes);
    }
    return true;
  }
  bool Failed() const { return m_bFailed; }
  // The line the current record starts on.
  int Line() const { return m_nLine; }
  bool Fail(const std::string& why) {
    *m_error = m_path.string() + ":" + std::to_string(m_nLine) + ": " + why;
    m_bFailed = true;
    return false;
  }
  // A fault of field `index` (from 0) of the current record, named by its
  // number and name on the line it starts on.
  bool FailField(size_t index, const std::string& why) {
    *m_error = Where(index) + ": " + why;
    m_bFailed = true;
    return false;
  }
  // "FILE:LINE: field N (NAME)" of field `index` of the current record.
  std::string Where(size_t index) const {
    const int line = m_pRecord && index < m_pRecord->fieldLines.size()
                         ? m_pRecord->fieldLines[index]
                         : m_nLine;
    std::string where = m_path.string() + ":" + std::to_string(line) + ": field " +
                        std::to_string(index + 1);
    if (index < m_fieldNames.size()) where += std::string(" (") + m_fieldNames[index] + ")";
    return where;
  }
  // UTF-8 text to Shift-JIS; fails the field when a character has no Shift-JIS form.
  bool ToSjis(size_t index, const std::string& utf8, std::string* sjis) {
    if (Utf8ToSjis(utf8, sjis)) return true;
    return FailField(index, "\"" + utf8 + "\" has a character that Shift-JIS cannot hold");
  }
  // A field as a stored horse name (normalised, checked).
  bool Name(size_t index, const std::string& utf8, std::string* name) {
    std::string sjis;
    if (!ToSjis(index, utf8, &sjis)) return false;
    *name = NormalizeName(sjis);
    std::string why;
    if (!CheckStoredName(*name, &why)) return FailField(index, why);
    return true;
  }
  bool Number(size_t index, const std::string& text, long max, long* value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, *value);
    if (ec != std::errc() || p != end || *value < 0 || *value > max)
      return FailField(index, "\"" + text + "\" is not a number from 0 to " + std::to_string(max));
    return true;
  }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
  SourceEncoding m_encoding;
  bool m_bDetected = false;
  std::vector<const char*> m_fieldNames;
  std::string* m_error;
  std::vector<CCsvRecord> m_records;
  size_t m_nNext = 0;
  const CCsvRecord* m_pRecord = nullptr;
  int m_nLine = 0;
  bool m_bFailed = false;
};

// A parent named in horses.csv, for the check against the horses listed.
struct CParentName {
  int category = 0;     // where it is looked up: 0 for a sire, 1 for a dam
  std::string stored;   // stored form
  std::string written;  // as written (UTF-8)
  std::string where;    // "FILE:LINE: field N (NAME)"
  int line = 0;
};

// horses.csv: category,name,year,sire,dam
bool ReadHorses(const fs::path& path, const SourceOptions& options, CDatabaseSet* set,
                std::set<std::string>* known, std::set<std::string> (&seen)[3],
                std::vector<CParentName>* parents, std::string* error) {
  CSourceFile file(path, options.encoding, {"category", "name", "year", "sire", "dam"}, error);
  if (file.Open() != Opened::kOk) return false;
  std::vector<std::string> f;
  while (file.Next(&f)) {
    if (f.size() != 5) return file.Fail("expected 5 fields: category,name,year,sire,dam");
    if (f[0] == "category") continue;  // a header line
    HorseInput h;
    long year = 0;
    if (!tools::ParseCategoryWord(f[0], &h.category))
      return file.FailField(0, "unknown category \"" + f[0] + "\" (" +
                                   tools::CategoryWordList() + ")");
    if (f[1] == kUnregisteredUtf8) return file.FailField(1, "未登録 is reserved for unknown ancestors");
    if (!file.Name(1, f[1], &h.name)) return false;
    if (!f[2].empty() && !file.Number(2, f[2], 65535, &year)) return false;
    h.year = uint16_t(year);
    for (size_t i : {3, 4}) {
      if (f[i].empty() || f[i] == kUnregisteredUtf8) continue;
      std::string& parent = i == 3 ? h.sire : h.dam;
      if (!file.Name(i, f[i], &parent)) return false;
      parents->push_back({i == 3 ? 0 : 1, parent, f[i], file.Where(i), file.Line()});
    }
    if (!seen[h.category].insert(h.name).second)
      return file.FailField(1, "\"" + f[1] + "\" is listed twice in this category");
    known->insert(h.name);
    set->horses.AddHorse(h);
  }
  return !file.Failed();
}

// Warns of each sire that names no stallion and each dam that names no
// broodmare of the sources, once per name at its first line, with the
// nearest names of that category; errors under --strict.
void CheckParents(const std::set<std::string> (&seen)[3], const std::vector<CParentName>& parents,
                  const SourceOptions& options, SourceReport* report) {
  static const char* const kWhat[2] = {"stallion", "broodmare"};
  std::vector<const CParentName*> unknown;
  std::map<std::pair<int, std::string>, std::vector<int>> lines;  // further lines of each
  for (const CParentName& p : parents) {
    if (seen[p.category].count(p.stored)) continue;
    auto [it, first] = lines.try_emplace({p.category, p.stored});
    if (first)
      unknown.push_back(&p);
    else
      it->second.push_back(p.line);
  }
  if (unknown.empty()) return;
  const CNearestNames nearest[2] = {
      CNearestNames(std::vector<std::string>(seen[0].begin(), seen[0].end())),
      CNearestNames(std::vector<std::string>(seen[1].begin(), seen[1].end()))};
  for (const CParentName* p : unknown) {
    std::string text = p->where + ": " + (options.strict ? "" : "warning: ") + "\"" +
                       p->written + "\" names no " + kWhat[p->category] + " of the sources";
    const std::vector<int>& also = lines[{p->category, p->stored}];
    if (!also.empty()) {
      text += " (also on line";
      text += also.size() > 1 ? "s" : "";
      for (size_t i = 0; i < also.size(); ++i)
        text += (i ? ", " : " ") + std::to_string(also[i]);
      text += ")";
    }
    const std::vector<std::string> near = nearest[p->category].Find(p->stored);
    if (near.empty()) {
      text += "; no name is near it";
    } else {
      text += "; nearest: ";
      for (size_t i = 0; i < near.size(); ++i)
        text += (i ? ", \"" : "\"") + SjisToUtf8(near[i]) + "\"";
    }
    report->warnings.push_back(text);
  }
  report->unknownParents = unknown.size();
}

// g1/<FILE>.csv: name,course,grade,key
bool ReadGraded(const fs::path& dir, const SourceOptions& options, CDatabaseSet* set,
                std::set<std::string>* keys, std::string* error) {
  for (const CCountryFile& c : kCountryFiles) {
    CSourceFile file(dir / (std::string(c.stem) + ".csv"), options.encoding,
                     {"name", "course", "grade", "key"}, error);
    bool present = false;
    if (!file.OpenOptional(&present)) return false;
    if (!present) continue;
    std::vector<std::string> f;
    while (file.Next(&f)) {
      // The key is the rest of the record, commas and all.
      for (size_t i = 4; i < f.size(); ++i) f[3] += "," + f[i];
      if (f.size() > 4) f.resize(4);
      if (f.size() != 4) return file.Fail("expected 4 fields: name,course,grade,key");
      GradedRaceInput race;
      race.country = c.letter;
      long grade = 0;
      if (!file.ToSjis(0, f[0], &race.raceField) || !file.ToSjis(1, f[1], &race.course) ||
          !file.Number(2, f[2], 4, &grade) || !file.ToSjis(3, f[3], &race.key))
        return false;
      race.grade = int(grade);
      std::string why;
      if (!CheckGradedRace(race, &why)) return file.Fail(why);
      keys->insert(std::string(1, c.letter) + race.key);
      set->gradedRaces.push_back(race);
    }
    if (file.Failed()) return false;
  }
  return true;
}

// The field of races.csv that holds the graded results.
constexpr size_t kGradedField = 4;

// One graded result "C:KEY:F" of races.csv.
bool ParseGradedResult(CSourceFile& file, const std::string& item,
                       const std::set<std::string>& keys, GradedResult* g) {
  std::vector<std::string> p;
  std::stringstream ss(item);
  for (std::string part; std::getline(ss, part, ':');) p.push_back(part);
  if (p.size() != 3 || p[0].size() != 1 || p[2].size() != 1)
    return file.FailField(kGradedField, "graded result \"" + item + "\" is not COUNTRY:KEY:FINISH");
  g->country = p[0][0];
  g->finish = p[2][0];
  if (!GradedRaceFileName(uint8_t(g->country)))
    return file.FailField(kGradedField, "country letter \"" + p[0] + "\" names no graded-race file");
  if (!file.ToSjis(kGradedField, p[1], &g->key)) return false;
  if (g->key.empty() || g->key.size() > 3)
    return file.FailField(kGradedField, "race key \"" + p[1] + "\" is not 1 to 3 bytes");
  if (!keys.count(p[0] + g->key))
    return file.FailField(kGradedField, "race key \"" + p[1] + "\" is not in the graded races of " +
                     GradedRaceFileName(uint8_t(g->country)));
  return true;
}

// races.csv (optional): name,starts,wins,ages,graded
bool ReadRaces(const fs::path& path, const SourceOptions& options, CDatabaseSet* set,
               const std::set<std::string>& known, const std::set<std::string>& keys,
               std::string* error) {
  CSourceFile file(path, options.encoding, {"name", "starts", "wins", "ages", "graded"}, error);
  bool present = false;
  if (!file.OpenOptional(&present)) return false;
  std::vector<std::string> f;
  while (present && file.Next(&f)) {
    if (f.size() != 5) return file.Fail("expected 5 fields: name,starts,wins,ages,graded");
    if (f[0] == "name") continue;  // a header line
    RaceRecordInput spec;
    long starts = 0, wins = 0;
    if (!file.Name(0, f[0], &spec.name)) return false;
    if (!known.count(spec.name)) return file.FailField(0, "\"" + f[0] + "\" is not in horses.csv");
    if (!file.Number(1, f[1], 255, &starts) || !file.Number(2, f[2], 255, &wins)) return false;
    spec.careerStarts = uint8_t(starts);
    spec.careerWins = uint8_t(wins);
    std::stringstream ages(f[3]);
    int n = 0;
    for (std::string pair; ages >> pair; ++n) {
      size_t slash = pair.find('/');
      long s = 0, w = 0;
      if (n >= 6 || slash == std::string::npos)
        return file.FailField(3, "ages must be up to six STARTS/WINS pairs (ages 3 to 8 and over)");
      if (!file.Number(3, pair.substr(0, slash), 255, &s) ||
          !file.Number(3, pair.substr(slash + 1), 255, &w))
        return false;
      spec.ageStarts[n] = uint8_t(s);
      spec.ageWins[n] = uint8_t(w);
    }
    std::stringstream graded(f[4]);
    for (std::string item; graded >> item;) {
      GradedResult g;
      if (!ParseGradedResult(file, item, keys, &g)) return false;
      spec.graded.push_back(g);
    }
    std::string why;
    if (!set->raceRecords.Add(spec, &why)) return file.Fail(why);
  }
  return !file.Failed();
}

bool MakeDir(const fs::path& dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) *error = dir.string() + ": cannot create the directory: " + ec.message();
  return !ec;
}

}  // namespace

std::vector<std::string> SplitFields(const std::string& line, size_t maxFields) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (fields.size() + 1 < maxFields) {
    size_t comma = line.find(',', start);
    if (comma == std::string::npos) break;
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

bool ReadSources(const std::string& srcDir, CDatabaseSet* set, std::string* error) {
  SourceReport report;
  return ReadSources(srcDir, SourceOptions(), set, &report, error);
}

bool ReadSources(const std::string& srcDir, const SourceOptions& options, CDatabaseSet* set,
                 SourceReport* report, std::string* error) {
  fs::path dir(srcDir);
  std::set<std::string> known, keys;
  std::set<std::string> seen[3];  // the names of each category
  std::vector<CParentName> parents;
  if (!ReadHorses(dir / "horses.csv", options, set, &known, seen, &parents, error)) return false;
  CheckParents(seen, parents, options, report);
  if (options.strict && report->unknownParents) {
    *error = std::to_string(report->unknownParents) +
             (report->unknownParents == 1 ? " parent name names" : " parent names name") +
             " no horse of its category in the sources (refused by --strict)";
    return false;
  }
  if (!ReadGraded(dir / "g1", options, set, &keys, error)) return false;
  if (!ReadRaces(dir / "races.csv", options, set, known, keys, error)) return false;
  return true;
}

bool WriteDatabaseSet(const std::string& outDir, CDatabaseSet* set, std::string* error) {
  fs::path out(outDir);
  for (const char* sub : {"data", "seiseki", "g1"})
    if (!MakeDir(out / sub, error)) return false;
  return set->horses.Write((out / "data").string(), error) &&
         set->raceRecords.Write((out / "seiseki").string(), error) &&
         WriteGradedRaceFiles((out / "g1").string(), set->gradedRaces, error);
}

}  // namespace zelkova::build
