#include "dbbuild/sources.h"

#include <algorithm>
#include <cerrno>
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
#include "common/locale_text.h"
#include "common/text_columns.h"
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

// The columns of a source file: their English names (also its header
// line, in any letter case) and the Japanese names of its header line.
struct CColumns {
  std::vector<const char*> names;
  std::vector<const char*> japanese;
};

const CColumns kHorseColumns = {{"category", "name", "year", "sire", "dam"},
                                {"種別", "馬名", "生年", "父", "母"}};
const CColumns kRaceColumns = {{"name", "starts", "wins", "ages", "graded"},
                               {"馬名", "出走", "勝利", "年齢別", "重賞"}};
const CColumns kGradedColumns = {{"name", "course", "grade", "key"},
                                 {"レース名", "コース", "グレード", "キー"}};

std::string Joined(const std::vector<const char*>& names, const char* separator) {
  std::string out;
  for (const char* n : names) out += (out.empty() ? "" : separator) + std::string(n);
  return out;
}

// A field's text quoted for a message, on one line whatever it holds.
std::string Quoted(const std::string& utf8) { return QuoteBytes(utf8, SourceEncoding::kUtf8); }

// A source file read as CSV, record by record, that knows where it is.
// Fields come out in UTF-8 whatever the file's encoding. Places are rows
// as a spreadsheet counts them ("FILE:ROW: field N (NAME)").
class CSourceFile {
 public:
  CSourceFile(const fs::path& path, SourceEncoding encoding, const CColumns& columns,
              std::string* error)
      : m_path(path), m_encoding(encoding), m_columns(columns), m_error(error) {}
  // Reads the whole file and splits it into records. Only a regular file
  // is read: a FIFO, device or directory at the path is never opened for
  // reading and never waited on. Anything but kOk leaves the reason in the
  // error.
  Opened Open() {
    std::string bytes;
    mode_t mode = 0;
    errno = 0;
    const FileRead read =
        ReadWholeFile(m_path.string(), std::numeric_limits<size_t>::max(), &bytes, &mode);
    const int code = errno;
    const std::string reason = code ? ": " + tools::ErrorText(code) : std::string();
    switch (read) {
      case FileRead::kOk:
        break;
      case FileRead::kMissing:
        *m_error = tools::Subst(_("%1: cannot open"), {m_path.string()}) + reason;
        return Opened::kMissing;
      case FileRead::kNotRegular:
        *m_error = tools::Subst(_("%1: not a regular file"), {m_path.string()});
        return Opened::kNotRegular;
      default:
        *m_error = tools::Subst(_("%1: cannot read"), {m_path.string()}) + reason;
        return Opened::kFailed;
    }
    return Decode(bytes) ? Opened::kOk : Opened::kFailed;
  }
  // Opens a file that may be missing: true with *present set when it is
  // there and read or missing; a FIFO, device or directory in its place is
  // taken as missing, with one notice on stderr naming it.
  bool OpenOptional(bool* present) {
    const Opened opened = Open();
    *present = opened == Opened::kOk;
    if (opened == Opened::kNotRegular)
      tools::PrintMessage(tools::Subst(_("%1; read as missing"), {*m_error}));
    if (opened == Opened::kMissing || opened == Opened::kNotRegular) m_error->clear();
    return opened != Opened::kFailed;
  }
  // The next record with its fields in UTF-8, a header line skipped. False
  // at the end, and when a field is not valid in the file's encoding
  // (Failed() then says so).
  bool Next(std::vector<std::string>* fields) {
    for (;;) {
      if (m_nNext >= m_records.size()) return false;
      const CCsvRecord& record = m_records[m_nNext++];
      m_pRecord = &record;
      m_nRow = record.row;
      fields->clear();
      for (size_t i = 0; i < record.fields.size(); ++i) {
        const std::string& bytes = record.fields[i];
        const bool cp932 = m_encoding == SourceEncoding::kCp932;
        if (cp932 ? !IsValidCp932(bytes) : !IsValidUtf8(bytes)) {
          m_bFailed = true;
          return FailField(i, tools::Subst(cp932 ? _("%1 is not valid Shift-JIS (cp932)")
                                                 : _("%1 is not valid UTF-8"),
                                           {QuoteBytes(bytes, m_encoding)}));
        }
        fields->push_back(cp932 ? SjisToUtf8(bytes) : bytes);
      }
      if (m_nNext == 1 && IsHeader(*fields)) continue;
      return true;
    }
  }
  bool Failed() const { return m_bFailed; }
  // The row of the current record.
  int Row() const { return m_nRow; }
  bool Fail(const std::string& why) {
    *m_error = m_path.string() + ":" + std::to_string(m_nRow) + ": " + why;
    m_bFailed = true;
    return false;
  }
  // A fault of field `index` (from 0) of the current record, named by its
  // number and name.
  bool FailField(size_t index, const std::string& why) {
    *m_error = Where(index) + ": " + why;
    m_bFailed = true;
    return false;
  }
  // "FILE:ROW: field N (NAME)" of field `index` of the current record.
  std::string Where(size_t index) const {
    const std::string file = m_path.string(), row = std::to_string(m_nRow);
    const std::string field = std::to_string(index + 1);
    if (index < m_columns.names.size())
      return tools::Subst(_("%1:%2: field %3 (%4)"), {file, row, field, m_columns.names[index]});
    return tools::Subst(_("%1:%2: field %3"), {file, row, field});
  }
  // Refuses a record without the file's number of fields, saying how many
  // it has and which separator the line seems to use instead of commas.
  bool CheckFieldCount(const std::vector<std::string>& f) {
    const size_t expected = m_columns.names.size();
    if (f.size() == expected) return true;
    std::string why = tools::Subst(_("expected %1 fields (%2), found %3"),
                                   {std::to_string(expected), Joined(m_columns.names, ","),
                                    std::to_string(f.size())});
    std::string line;
    for (const std::string& field : f) line += field;
    const struct {
      char separator;
      const char* text;
    } kOthers[] = {
        {'\t', N_("; the fields seem to be separated by tabs (save the sheet as CSV with commas)")},
        {';', N_("; the fields seem to be separated by semicolons (save the sheet as CSV with "
                 "commas)")}};
    for (const auto& other : kOthers) {
      if (f.size() < expected &&
          size_t(std::count(line.begin(), line.end(), other.separator)) + 1 >= expected) {
        why += _(other.text);
        break;
      }
    }
    return Fail(why);
  }
  // A name or text field in Shift-JIS: fails the field when a character
  // has no Shift-JIS form (naming it) or is a control character (a line
  // break, a TAB, a NUL: a name is one line of printable text).
  bool ToSjis(size_t index, const std::string& utf8, std::string* sjis) {
    for (unsigned char b : utf8) {
      if (b >= 0x20 && b != 0x7F) continue;
      char code[8];
      std::snprintf(code, sizeof code, "U+%04X", b);
      const char* format =
          b == '\n' || b == '\r'
              ? _("%1 holds the control character %2 (a line break); a name is one line of "
                  "printable characters")
          : b == '\t' ? _("%1 holds the control character %2 (a TAB); a name is one line of "
                          "printable characters")
                      : _("%1 holds the control character %2; a name is one line of printable "
                          "characters");
      return FailField(index, tools::Subst(format, {Quoted(utf8), code}));
    }
    if (Utf8ToSjis(utf8, sjis)) return true;
    return FailField(index, tools::Subst(_("%1 has a character that Shift-JIS cannot hold: %2"),
                                         {Quoted(utf8), FirstCharacterWithoutSjis(utf8)}));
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
  // A number, in ASCII or full-width digits.
  bool Number(size_t index, const std::string& text, long max, long* value) {
    const std::string digits = AsciiDigits(text);
    const char* end = digits.data() + digits.size();
    auto [p, ec] = std::from_chars(digits.data(), end, *value);
    if (ec != std::errc() || p != end || *value < 0 || *value > max)
      return FailField(index, tools::Subst(_("%1 is not a number from 0 to %2"),
                                           {Quoted(text), std::to_string(max)}));
    return true;
  }
  const fs::path& Path() const { return m_path; }

 private:
  // The first record is a header when its first field names the first
  // column (in English in any letter case, or in Japanese).
  bool IsHeader(const std::vector<std::string>& f) const {
    return !f.empty() && (tools::AsciiLowerCase(f[0]) == m_columns.names[0] ||
                          f[0] == m_columns.japanese[0]);
  }
  // The file's bytes in records: a UTF-16 file (by its byte-order mark)
  // as UTF-8; otherwise UTF-8 or Shift-JIS as chosen, or detected: a file
  // that is valid UTF-8 is UTF-8, one that is valid Shift-JIS Shift-JIS,
  // and any other refused at its first record that is neither.
  bool Decode(const std::string& bytes) {
    std::string_view text(bytes);
    std::string utf16;
    const ByteOrderMark mark = ByteOrderMarkOf(text);
    if (mark == ByteOrderMark::kUtf16Le || mark == ByteOrderMark::kUtf16Be) {
      size_t bad = 0;
      if (!Utf16ToUtf8(text.substr(2), mark == ByteOrderMark::kUtf16Be, &utf16, &bad)) {
        *m_error = tools::Subst(_("%1: the file begins with a UTF-16 byte-order mark, but its "
                                  "byte %2 is not part of a UTF-16 character"),
                                {m_path.string(), std::to_string(2 + 2 * bad)});
        return false;
      }
      text = utf16;
      m_encoding = SourceEncoding::kUtf8;
    } else if (mark == ByteOrderMark::kUtf8 && m_encoding != SourceEncoding::kCp932) {
      text.remove_prefix(3);
      m_encoding = SourceEncoding::kUtf8;
    }
    int row = 0;
    std::string why;
    if (!ParseCsv(text, &m_records, &row, &why)) {
      m_nRow = row;
      return Fail(why);
    }
    if (m_encoding != SourceEncoding::kDetect) return true;
    m_encoding = IsValidUtf8(text) ? SourceEncoding::kUtf8 : SourceEncoding::kCp932;
    if (m_encoding == SourceEncoding::kUtf8) return true;
    for (const CCsvRecord& record : m_records) {
      for (size_t i = 0; i < record.fields.size(); ++i) {
        if (IsValidCp932(record.fields[i])) continue;
        m_pRecord = &record;
        m_nRow = record.row;
        return FailField(i, tools::Subst(_("%1: the file is neither UTF-8 nor Shift-JIS (cp932) "
                                           "(--encoding utf-8|cp932 reads it as one of them)"),
                                         {QuoteBytes(record.fields[i], SourceEncoding::kCp932)}));
      }
    }
    return true;
  }

  fs::path m_path;
  SourceEncoding m_encoding;
  const CColumns& m_columns;
  std::string* m_error;
  std::vector<CCsvRecord> m_records;
  size_t m_nNext = 0;
  const CCsvRecord* m_pRecord = nullptr;
  int m_nRow = 0;
  bool m_bFailed = false;
};

// A horse listed in horses.csv: its name as written and its row.
struct CListed {
  std::string written;
  int row = 0;
};
// The horses of each category by stored name.
using ListedNames = std::map<std::string, CListed>[3];

// A parent named in horses.csv, for the check against the horses listed.
struct CParentName {
  int category = 0;     // where it is looked up: 0 for a sire, 1 for a dam
  std::string stored;   // stored form
  std::string written;  // as written (UTF-8)
  std::string where;    // "FILE:ROW: field N (NAME)"
  int row = 0;
};

// horses.csv: category,name,year,sire,dam
bool ReadHorses(const fs::path& path, const SourceOptions& options, CDatabaseSet* set,
                std::set<std::string>* known, ListedNames& listed,
                std::vector<CParentName>* parents, std::string* error) {
  CSourceFile file(path, options.encoding, kHorseColumns, error);
  if (file.Open() != Opened::kOk) return false;
  std::vector<std::string> f;
  size_t horses = 0;
  while (file.Next(&f)) {
    if (!file.CheckFieldCount(f)) return false;
    HorseInput h;
    long year = 0;
    if (!tools::ParseCategoryWord(f[0], &h.category))
      return file.FailField(0, tools::Subst(_("unknown category %1 (%2)"),
                                            {Quoted(f[0]), tools::CategoryWordList()}));
    if (f[1] == kUnregisteredUtf8)
      return file.FailField(1, _("未登録 is reserved for unknown ancestors"));
    if (!file.Name(1, f[1], &h.name)) return false;
    if (!f[2].empty() && !file.Number(2, f[2], 65535, &year)) return false;
    h.year = uint16_t(year);
    for (size_t i : {3, 4}) {
      if (f[i].empty() || f[i] == kUnregisteredUtf8) continue;
      std::string& parent = i == 3 ? h.sire : h.dam;
      if (!file.Name(i, f[i], &parent)) return false;
      parents->push_back({i == 3 ? 0 : 1, parent, f[i], file.Where(i), file.Row()});
    }
    auto [first, added] = listed[h.category].try_emplace(h.name, CListed{f[1], file.Row()});
    if (!added)
      return file.FailField(1, tools::Subst(_("%1 is listed twice in this category (first on row %2)"),
                                            {Quoted(f[1]), std::to_string(first->second.row)}));
    known->insert(h.name);
    set->horses.AddHorse(h);
    ++horses;
  }
  if (file.Failed()) return false;
  if (horses == 0) {
    *error = tools::Subst(_("%1: no horse is listed (an empty horses.csv makes no database)"),
                          {path.string()});
    return false;
  }
  return true;
}

// The rows a message lists at most.
constexpr size_t kShownRows = 10;

// " (row N)" of a listed horse.
std::string RowOf(const CListed& horse) {
  return tools::Subst(_(" (row %1)"), {std::to_string(horse.row)});
}

// "warning: " before the text of a warning, nothing before an error.
const char* WarningMark(const SourceOptions& options) { return options.strict ? "" : _("warning: "); }

// Warns of each sire that names no stallion and each dam that names no
// broodmare of the sources, once per name at its first row: a horse of
// another category of that name is named as such, otherwise the nearest
// names of the category are, as written with their rows; errors under
// --strict.
void CheckParents(const ListedNames& listed, const std::vector<CParentName>& parents,
                  const SourceOptions& options, SourceReport* report) {
  static const char* const kNamesNo[2] = {N_("%1: %2%3 names no stallion of the sources"),
                                          N_("%1: %2%3 names no broodmare of the sources")};
  static const char* const kItIs[3] = {N_("; it is a stallion%1"), N_("; it is a broodmare%1"),
                                       N_("; it is a horse in training%1")};
  std::vector<const CParentName*> unknown;
  std::map<std::pair<int, std::string>, std::vector<int>> rows;  // further rows of each
  for (const CParentName& p : parents) {
    if (listed[p.category].count(p.stored)) continue;
    auto [it, first] = rows.try_emplace({p.category, p.stored});
    if (first)
      unknown.push_back(&p);
    else
      it->second.push_back(p.row);
  }
  if (unknown.empty()) return;
  std::vector<std::string> names[2];
  for (int c : {0, 1})
    for (const auto& [stored, horse] : listed[c]) names[c].push_back(stored);
  const CNearestNames nearest[2] = {CNearestNames(names[0]), CNearestNames(names[1])};
  for (const CParentName* p : unknown) {
    std::string text = tools::Subst(_(kNamesNo[p->category]),
                                    {p->where, WarningMark(options), Quoted(p->written)});
    const std::vector<int>& also = rows[{p->category, p->stored}];
    if (!also.empty()) {
      const size_t shown = std::min(also.size(), kShownRows);
      std::string list;
      for (size_t i = 0; i < shown; ++i) list += (i ? ", " : "") + std::to_string(also[i]);
      if (shown < also.size())
        text += tools::Subst(_(" (also on rows %1 and %2 more)"),
                             {list, std::to_string(also.size() - shown)});
      else
        text += tools::Subst(also.size() > 1 ? _(" (also on rows %1)") : _(" (also on row %1)"), {list});
    }
    std::string other;
    for (int c = 0; c < 3 && other.empty(); ++c) {
      const auto it = listed[c].find(p->stored);
      if (c != p->category && it != listed[c].end())
        other = tools::Subst(_(kItIs[c]), {RowOf(it->second)});
    }
    const std::vector<std::string> near = nearest[p->category].Find(p->stored);
    if (!other.empty()) {
      text += other;
    } else if (near.empty()) {
      text += _("; no name is near it");
    } else {
      std::string names;
      for (size_t i = 0; i < near.size(); ++i) {
        const CListed& horse = listed[p->category].at(near[i]);
        names += (i ? ", " : "") + Quoted(horse.written) + RowOf(horse);
      }
      text += tools::Subst(_("; nearest: %1"), {names});
    }
    report->warnings.push_back(text);
  }
  report->unknownParents = unknown.size();
}

// One step of a parent loop: the parent named (by its field of the row
// before it) and the listed horse it is.
struct CLoopStep {
  const CParentName* parent;
  const CListed* horse;
};

// A loop as a message: the field where it begins, the horse whose
// ancestor it is itself, and each step with its row; a long loop by its
// first and last steps.
std::string LoopText(const std::vector<CLoopStep>& steps, bool strict) {
  constexpr size_t kShownSteps = 10;
  const CListed& first = *steps.back().horse;  // every loop ends where it began
  std::string list;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps.size() > kShownSteps + 1 && i == kShownSteps) {
      list += ", \xE2\x80\xA6";  // …
      i = steps.size() - 1;
    }
    const CLoopStep& step = steps[i];
    list += (i ? ", " : "") +
            tools::Subst(step.parent->category == 0 ? _("sire %1%2") : _("dam %1%2"),
                         {Quoted(step.horse->written), RowOf(*step.horse)});
  }
  std::string text = tools::Subst(_("%1: %2%3 is its own ancestor: %4"),
                                  {steps.front().parent->where, strict ? "" : _("warning: "),
                                   Quoted(first.written), list});
  if (steps.size() > 2)
    text += tools::Subst(_(" (%1 horses in the loop)"), {std::to_string(steps.size())});
  return text;
}

// Warns of each loop of parents among the horses listed (a horse its own
// sire, two stallions each other's sire, a line of dams that comes back to
// its first), once per loop, beginning at its horse of the lowest row;
// errors under --strict. A loop is found where a walk from sires and dams
// to theirs meets a horse it is still walking from.
void CheckParentLoops(const ListedNames& listed, const std::vector<CParentName>& parents,
                      const SourceOptions& options, SourceReport* report) {
  // The stallions and broodmares (only they can be parents), by row.
  std::vector<const CListed*> horses;
  std::map<int, uint32_t> byRow;
  std::map<std::string, uint32_t> byName[2];
  for (int c : {0, 1}) {
    for (const auto& [stored, horse] : listed[c]) {
      byName[c][stored] = uint32_t(horses.size());
      byRow[horse.row] = uint32_t(horses.size());
      horses.push_back(&horse);
    }
  }
  // Each horse's parents among them, with the field that names them.
  struct CEdge {
    uint32_t to;
    const CParentName* parent;
  };
  std::vector<std::vector<CEdge>> edges(horses.size());
  for (const CParentName& p : parents) {
    const auto child = byRow.find(p.row);
    const auto parent = byName[p.category].find(p.stored);
    if (child != byRow.end() && parent != byName[p.category].end())
      edges[child->second].push_back(CEdge{parent->second, &p});
  }
  enum : uint8_t { kNew, kWalking, kDone };
  std::vector<uint8_t> state(horses.size(), kNew);
  std::vector<size_t> depth(horses.size());
  struct CFrame {
    uint32_t horse;
    size_t next;  // the edge to follow next
  };
  std::vector<std::pair<int, std::vector<CLoopStep>>> loops;  // by the row they begin on
  for (const auto& [row, start] : byRow) {
    if (state[start] != kNew) continue;
    std::vector<CFrame> walk{{start, 0}};
    state[start] = kWalking;
    depth[start] = 0;
    while (!walk.empty()) {
      CFrame& frame = walk.back();
      if (frame.next == edges[frame.horse].size()) {
        state[frame.horse] = kDone;
        walk.pop_back();
        continue;
      }
      const CEdge& edge = edges[frame.horse][frame.next++];
      if (state[edge.to] == kNew) {
        state[edge.to] = kWalking;
        depth[edge.to] = walk.size();
        walk.push_back(CFrame{edge.to, 0});
        continue;
      }
      if (state[edge.to] != kWalking) continue;
      // The loop: from edge.to down the walk to here, and back.
      std::vector<CLoopStep> steps;
      for (size_t k = depth[edge.to]; k + 1 < walk.size(); ++k) {
        const CEdge& down = edges[walk[k].horse][walk[k].next - 1];
        steps.push_back(CLoopStep{down.parent, horses[down.to]});
      }
      steps.push_back(CLoopStep{edge.parent, horses[edge.to]});
      // Begun at the horse of the lowest row: the one whose parent the last
      // step names.
      size_t lowest = 0;
      for (size_t k = 0; k < steps.size(); ++k)
        if (steps[k].horse->row < steps[lowest].horse->row) lowest = k;
      std::rotate(steps.begin(), steps.begin() + (lowest + 1) % steps.size(), steps.end());
      loops.emplace_back(steps.back().horse->row, std::move(steps));
    }
  }
  std::stable_sort(loops.begin(), loops.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& loop : loops) report->warnings.push_back(LoopText(loop.second, options.strict));
  report->parentLoops = loops.size();
}

// Warns of every file of g1/ that is none of the graded-race files (it is
// not read), naming the file meant when only the letter case differs.
void WarnOfOtherGradedFiles(const fs::path& dir, SourceReport* report) {
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  std::string files;
  for (const CCountryFile& c : kCountryFiles) files += (files.empty() ? "" : " ") + std::string(c.stem);
  for (const std::string& name : names) {
    const std::string lower = tools::AsciiLowerCase(name);
    std::string meant;
    for (const CCountryFile& c : kCountryFiles) {
      const std::string file = std::string(c.stem) + ".csv";
      if (name == file) meant = "-";
      else if (lower == tools::AsciiLowerCase(file)) meant = file;
    }
    if (meant == "-") continue;
    std::string text = tools::Subst(
        _("%1: warning: names no country's graded-race file (%2, each .csv); not read"),
        {(dir / "").string() + ShowBytes(name, SourceEncoding::kUtf8), files});
    if (!meant.empty()) text += tools::Subst(_(" (did you mean %1?)"), {meant});
    report->warnings.push_back(text);
  }
}

// g1/<FILE>.csv: name,course,grade,key
bool ReadGraded(const fs::path& dir, const SourceOptions& options, CDatabaseSet* set,
                std::set<std::string>* keys, SourceReport* report, std::string* error) {
  WarnOfOtherGradedFiles(dir, report);
  for (const CCountryFile& c : kCountryFiles) {
    CSourceFile file(dir / (std::string(c.stem) + ".csv"), options.encoding, kGradedColumns,
                     error);
    bool present = false;
    if (!file.OpenOptional(&present)) return false;
    if (!present) continue;
    std::vector<std::string> f;
    while (file.Next(&f)) {
      // The key is the rest of the record, commas and all.
      for (size_t i = 4; i < f.size(); ++i) f[3] += "," + f[i];
      if (f.size() > 4) f.resize(4);
      if (!file.CheckFieldCount(f)) return false;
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
    return file.FailField(kGradedField,
                          tools::Subst(_("graded result %1 is not COUNTRY:KEY:FINISH"), {Quoted(item)}));
  g->country = p[0][0];
  g->finish = p[2][0];
  if (!GradedRaceFileName(uint8_t(g->country)))
    return file.FailField(kGradedField, tools::Subst(_("country letter %1 names no graded-race file"),
                                                     {Quoted(p[0])}));
  if (!file.ToSjis(kGradedField, p[1], &g->key)) return false;
  if (g->key.empty() || g->key.size() > 3)
    return file.FailField(kGradedField,
                          tools::Subst(_("race key %1 is not 1 to 3 bytes"), {Quoted(p[1])}));
  if (!keys.count(p[0] + g->key))
    return file.FailField(kGradedField, tools::Subst(_("race key %1 is not in the graded races of %2"),
                                                     {Quoted(p[1]), GradedRaceFileName(uint8_t(g->country))}));
  return true;
}

// races.csv (optional): name,starts,wins,ages,graded
bool ReadRaces(const fs::path& path, const SourceOptions& options, CDatabaseSet* set,
               const std::set<std::string>& known, const std::set<std::string>& keys,
               std::string* error) {
  CSourceFile file(path, options.encoding, kRaceColumns, error);
  bool present = false;
  if (!file.OpenOptional(&present)) return false;
  std::vector<std::string> f;
  while (present && file.Next(&f)) {
    if (!file.CheckFieldCount(f)) return false;
    RaceRecordInput spec;
    long starts = 0, wins = 0;
    if (!file.Name(0, f[0], &spec.name)) return false;
    if (!known.count(spec.name))
      return file.FailField(0, tools::Subst(_("%1 is not in horses.csv"), {Quoted(f[0])}));
    if (!file.Number(1, f[1], 255, &starts) || !file.Number(2, f[2], 255, &wins)) return false;
    spec.careerStarts = uint8_t(starts);
    spec.careerWins = uint8_t(wins);
    std::stringstream ages(f[3]);
    int n = 0;
    for (std::string pair; ages >> pair; ++n) {
      size_t slash = pair.find('/');
      long s = 0, w = 0;
      if (n >= 6 || slash == std::string::npos)
        return file.FailField(3, _("ages must be up to six STARTS/WINS pairs (ages 3 to 8 and over)"));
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
  if (ec)
    *error = tools::Subst(_("%1: cannot create the directory: %2"),
                          {dir.string(), tools::ErrorText(ec.value())});
  return !ec;
}

// OUTDIR/data, OUTDIR/seiseki and OUTDIR/g1.
bool MakeOutputDirs(const fs::path& out, std::string* error) {
  for (const char* sub : {"data", "seiseki", "g1"})
    if (!MakeDir(out / sub, error)) return false;
  return true;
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
  ListedNames listed;  // the names of each category
  std::vector<CParentName> parents;
  if (!ReadHorses(dir / "horses.csv", options, set, &known, listed, &parents, error)) return false;
  CheckParents(listed, parents, options, report);
  CheckParentLoops(listed, parents, options, report);
  if (options.strict && report->unknownParents) {
    *error = tools::Subst(report->unknownParents == 1
                              ? _("%1 parent name names no horse of its category in the sources "
                                  "(refused by --strict)")
                              : _("%1 parent names name no horse of its category in the sources "
                                  "(refused by --strict)"),
                          {std::to_string(report->unknownParents)});
    return false;
  }
  if (options.strict && report->parentLoops) {
    *error = tools::Subst(report->parentLoops == 1
                              ? _("%1 parent loop is in the sources (refused by --strict)")
                              : _("%1 parent loops are in the sources (refused by --strict)"),
                          {std::to_string(report->parentLoops)});
    return false;
  }
  if (!ReadGraded(dir / "g1", options, set, &keys, report, error)) return false;
  if (!ReadRaces(dir / "races.csv", options, set, known, keys, error)) return false;
  return true;
}

bool StreamDatabaseSet(const std::string& outDir, CDatabaseSet* set, std::string* error) {
  fs::path out(outDir);
  return MakeOutputDirs(out, error) && set->raceRecords.StreamTo((out / "seiseki").string(), error);
}

bool WriteDatabaseSet(const std::string& outDir, CDatabaseSet* set, std::string* error) {
  fs::path out(outDir);
  if (!MakeOutputDirs(out, error)) return false;
  return set->horses.Write((out / "data").string(), error) &&
         set->raceRecords.Write((out / "seiseki").string(), error) &&
         WriteGradedRaceFiles((out / "g1").string(), set->gradedRaces, error);
}

}  // namespace zelkova::build
