#include "dbbuild/sources.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "common/category_words.h"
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

// A line-by-line reader of a UTF-8 source file that knows where it is.
class CSourceFile {
 public:
  CSourceFile(const fs::path& path, std::string* error) : m_path(path), m_error(error) {}
  // Reads the whole file. Only a regular file is read: a FIFO, device or
  // directory at the path is never opened for reading and never waited on.
  // Anything but kOk leaves the reason in the error.
  Opened Open() {
    std::string bytes;
    mode_t mode = 0;
    switch (ReadWholeFile(m_path.string(), std::numeric_limits<size_t>::max(), &bytes, &mode)) {
      case FileRead::kOk:
        m_in.str(std::move(bytes));
        return Opened::kOk;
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
  // The next line that is neither empty nor a comment, without its line end.
  bool Next(std::string* line) {
    while (std::getline(m_in, *line)) {
      ++m_nLine;
      if (!line->empty() && line->back() == '\r') line->pop_back();
      if (m_nLine == 1 && line->compare(0, 3, "\xEF\xBB\xBF") == 0) line->erase(0, 3);
      if (!line->empty() && (*line)[0] != '#') return true;
    }
    return false;
  }
  bool Fail(const std::string& why) {
    *m_error = m_path.string() + ":" + std::to_string(m_nLine) + ": " + why;
    return false;
  }
  // UTF-8 text to Shift-JIS; fails the line when a character has no Shift-JIS form.
  bool ToSjis(const std::string& utf8, std::string* sjis) {
    if (Utf8ToSjis(utf8, sjis)) return true;
    return Fail("\"" + utf8 + "\" has a character that Shift-JIS cannot hold");
  }
  // A field as a stored horse name (normalised, checked).
  bool Name(const std::string& utf8, std::string* name) {
    std::string sjis;
    if (!ToSjis(utf8, &sjis)) return false;
    *name = NormalizeName(sjis);
    std::string why;
    if (!CheckStoredName(*name, &why)) return Fail(why);
    return true;
  }
  bool Number(const std::string& text, long max, long* value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, *value);
    if (ec != std::errc() || p != end || *value < 0 || *value > max)
      return Fail("\"" + text + "\" is not a number from 0 to " + std::to_string(max));
    return true;
  }

 private:
  fs::path m_path;
  std::string* m_error;
  std::istringstream m_in;
  int m_nLine = 0;
};

// horses.csv: category,name,year,sire,dam
bool ReadHorses(const fs::path& path, CDatabaseSet* set, std::set<std::string>* known,
                std::string* error) {
  CSourceFile file(path, error);
  if (file.Open() != Opened::kOk) return false;
  std::set<std::string> seen[3];
  std::string line;
  while (file.Next(&line)) {
    std::vector<std::string> f = SplitFields(line, 5);
    if (f.size() != 5 || f[4].find(',') != std::string::npos)
      return file.Fail("expected 5 fields: category,name,year,sire,dam");
    if (f[0] == "category") continue;  // a header line
    HorseSpec h;
    long year = 0;
    if (!tools::ParseCategoryWord(f[0], &h.category))
      return file.Fail("unknown category \"" + f[0] + "\" (" + tools::CategoryWordList() + ")");
    if (f[1] == kUnregisteredUtf8) return file.Fail("未登録 is reserved for unknown ancestors");
    if (!file.Name(f[1], &h.name)) return false;
    if (!f[2].empty() && !file.Number(f[2], 65535, &year)) return false;
    h.year = uint16_t(year);
    if (!f[3].empty() && f[3] != kUnregisteredUtf8 && !file.Name(f[3], &h.sire)) return false;
    if (!f[4].empty() && f[4] != kUnregisteredUtf8 && !file.Name(f[4], &h.dam)) return false;
    if (!seen[h.category].insert(h.name).second)
      return file.Fail("\"" + f[1] + "\" is listed twice in this category");
    known->insert(h.name);
    set->horses.AddHorse(h);
  }
  return true;
}

// g1/<FILE>.csv: name,course,grade,key
bool ReadGraded(const fs::path& dir, CDatabaseSet* set, std::set<std::string>* keys,
                std::string* error) {
  for (const CCountryFile& c : kCountryFiles) {
    CSourceFile file(dir / (std::string(c.stem) + ".csv"), error);
    bool present = false;
    if (!file.OpenOptional(&present)) return false;
    if (!present) continue;
    std::string line;
    while (file.Next(&line)) {
      std::vector<std::string> f = SplitFields(line, 4);
      if (f.size() != 4) return file.Fail("expected 4 fields: name,course,grade,key");
      GradedRaceSpec race;
      race.country = c.letter;
      long grade = 0;
      if (!file.ToSjis(f[0], &race.raceField) || !file.ToSjis(f[1], &race.course) ||
          !file.Number(f[2], 4, &grade) || !file.ToSjis(f[3], &race.key))
        return false;
      race.grade = int(grade);
      std::string why;
      if (!CheckGradedRace(race, &why)) return file.Fail(why);
      keys->insert(std::string(1, c.letter) + race.key);
      set->gradedRaces.push_back(race);
    }
  }
  return true;
}

// One graded result "C:KEY:F" of races.csv.
bool ParseGradedResult(CSourceFile& file, const std::string& item,
                       const std::set<std::string>& keys, GradedResult* g) {
  std::vector<std::string> p;
  std::stringstream ss(item);
  for (std::string part; std::getline(ss, part, ':');) p.push_back(part);
  if (p.size() != 3 || p[0].size() != 1 || p[2].size() != 1)
    return file.Fail("graded result \"" + item + "\" is not COUNTRY:KEY:FINISH");
  g->country = p[0][0];
  g->finish = p[2][0];
  if (!GradedRaceFileName(uint8_t(g->country)))
    return file.Fail("country letter \"" + p[0] + "\" names no graded-race file");
  if (!file.ToSjis(p[1], &g->key)) return false;
  if (g->key.empty() || g->key.size() > 3) return file.Fail("race key \"" + p[1] + "\" is not 1 to 3 bytes");
  if (!keys.count(p[0] + g->key))
    return file.Fail("race key \"" + p[1] + "\" is not in the graded races of " +
                     GradedRaceFileName(uint8_t(g->country)));
  return true;
}

// races.csv (optional): name,starts,wins,ages,graded
bool ReadRaces(const fs::path& path, CDatabaseSet* set, const std::set<std::string>& known,
               const std::set<std::string>& keys, std::string* error) {
  CSourceFile file(path, error);
  bool present = false;
  if (!file.OpenOptional(&present)) return false;
  std::string line;
  while (present && file.Next(&line)) {
    std::vector<std::string> f = SplitFields(line, 5);
    if (f.size() != 5 || f[4].find(',') != std::string::npos)
      return file.Fail("expected 5 fields: name,starts,wins,ages,graded");
    if (f[0] == "name") continue;  // a header line
    RaceRecordSpec spec;
    long starts = 0, wins = 0;
    if (!file.Name(f[0], &spec.name)) return false;
    if (!known.count(spec.name)) return file.Fail("\"" + f[0] + "\" is not in horses.csv");
    if (!file.Number(f[1], 255, &starts) || !file.Number(f[2], 255, &wins)) return false;
    spec.careerStarts = uint8_t(starts);
    spec.careerWins = uint8_t(wins);
    std::stringstream ages(f[3]);
    int n = 0;
    for (std::string pair; ages >> pair; ++n) {
      size_t slash = pair.find('/');
      long s = 0, w = 0;
      if (n >= 6 || slash == std::string::npos)
        return file.Fail("ages must be up to six STARTS/WINS pairs (ages 3 to 8 and over)");
      if (!file.Number(pair.substr(0, slash), 255, &s) || !file.Number(pair.substr(slash + 1), 255, &w))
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
  return true;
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
  fs::path dir(srcDir);
  std::set<std::string> known, keys;
  if (!ReadHorses(dir / "horses.csv", set, &known, error)) return false;
  if (!ReadGraded(dir / "g1", set, &keys, error)) return false;
  if (!ReadRaces(dir / "races.csv", set, known, keys, error)) return false;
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
