// Source files as spreadsheets write them: RFC 4180 quoting, UTF-8 with or
// without a byte-order mark, Shift-JIS, CR LF; errors that name the file,
// line and field; parents that name no horse of the sources.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "dbbuild/csv_reader.h"
#include "dbbuild/nearest_names.h"
#include "dbbuild/sources.h"
#include "platform/codec.h"
#include "support/run_cli.h"

namespace zelkova::build {
namespace {

namespace fs = std::filesystem;

// One source tree: file name -> text (UTF-8).
using Sources = std::map<std::string, std::string>;

// Builds source trees on disk in several encodings and line-end styles, runs them through the CSV
// reader, the source reader and the database writer, and checks the records, messages and bytes
// that come out. The fixture gives each test its own temporary directory. Write lays out a source
// tree there, Build turns it into a database set and loads the result into a map, and
// ReadHorsesOnly feeds raw bytes of a single horses.csv. Trees and outputs live side by side under
// m_dir, so the names given to Write and ReadHorsesOnly must differ within a test. The tests
// without the fixture call the parser, the UTF-16 converter and the name search directly, and the
// last two run the built zelkova-mkdb.
class CsvSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "csv-sources-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and m_dir may take the name only after the call has succeeded.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    m_dir = tmpl;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Writes `sources` under m_dir/NAME, each file's text made by `encode`.
  std::string Write(const std::string& name, const Sources& sources,
                    std::string (*encode)(const std::string&)) {
    const std::string dir = m_dir + "/" + name;
    // An ofstream creates no folders, so g1 has to exist before a file such as "g1/JAP.csv" is
    // opened. It is made even when no source file goes into it.
    fs::create_directories(dir + "/g1");
    // Each stream is a temporary that closes at the end of its statement, so the bytes are written
    // before the path is returned. Binary mode keeps the line ends exactly as `encode` made them.
    for (const auto& [file, text] : sources)
      std::ofstream(dir + "/" + file, std::ios::binary) << encode(text);
    return dir;
  }
  // Every file of a built tree, by its path under `dir`.
  static std::map<std::string, std::string> Tree(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      // Folders get no entry of their own; they show only in the paths of the files they hold.
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      // The key is relative to `dir`, so trees built in different directories compare equal when
      // their files do.
      files[fs::relative(entry.path(), dir).string()] = bytes.str();
    }
    return files;
  }
  // ReadSources and WriteDatabaseSet; the tree written, or empty.
  std::map<std::string, std::string> Build(const std::string& src, const SourceOptions& options,
                                           std::string* error) {
    CDatabaseSet set;
    SourceReport report;
    // A failure at either step gives an empty map with the reason left in *error, so callers test
    // for emptiness first.
    if (!ReadSources(src, options, &set, &report, error)) return {};
    // The output goes beside the source tree, not into it, so a source folder "plain" gives
    // "plain-out".
    const std::string out = src + "-out";
    if (!WriteDatabaseSet(out, &set, error)) return {};
    return Tree(out);
  }
  // ReadSources of a tree of horses.csv alone (its bytes) under m_dir/LABEL.
  bool ReadHorsesOnly(const std::string& label, const std::string& horses, SourceEncoding encoding,
                      std::string* error) {
    // Neither races.csv nor g1 is made here, and `horses` is written unconverted, so a case can
    // hold bytes that are valid in no encoding. The set and the report are dropped; only the
    // result and the error count.
    const std::string dir = m_dir + "/" + label;
    fs::create_directories(dir);
    std::ofstream(dir + "/horses.csv", std::ios::binary) << horses;
    SourceOptions options;
    options.encoding = encoding;
    CDatabaseSet set;
    SourceReport report;
    return ReadSources(dir, options, &set, &report, error);
  }

  std::string m_dir;
};

std::string AsIs(const std::string& text) { return text; }
std::string WithBom(const std::string& text) { return "\xEF\xBB\xBF" + text; }
// Every LF is widened, also one inside quotes: the ages "3/3 7/5", LF, "4/4" reach the parser with
// a CR LF within the field.
std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}
// Line ends as old Macintosh spreadsheets write them: a CR alone.
std::string CrOnly(const std::string& text) {
  std::string out = text;
  std::replace(out.begin(), out.end(), '\n', '\r');
  return out;
}
std::string ShiftJis(const std::string& text) { return Utf8ToSjis(text); }
// The line ends are changed while the text is still UTF-8, and the result is then converted as a
// whole.
std::string ShiftJisCrOnly(const std::string& text) { return Utf8ToSjis(CrOnly(text)); }
std::string ShiftJisCrLf(const std::string& text) { return Utf8ToSjis(CrLf(text)); }
std::string BomCrLf(const std::string& text) { return WithBom(CrLf(text)); }

// The same horses, races and graded races written plainly ...
const Sources kPlain = {
    {"horses.csv",
     "category,name,year,sire,dam\n"
     "種牡馬,sunday silence,1986,,\n"
     "繁殖牝馬,ウインドインハーヘア,1991,,\n"
     "stallion,ディープインパクト,2002,sunday silence,ウインドインハーヘア\n"
     "現役馬,コントレイル,2017,ディープインパクト,\n"},
    {"races.csv",
     "name,starts,wins,ages,graded\n"
     "ディープインパクト,14,12,3/3 7/5 4/4,J:ARM:1\n"},
    {"g1/JAP.csv", "有馬記念,中山2500T,1,ARM\n"},
};
// ... and as a spreadsheet quotes them: every field in quotes, a comment,
// blank lines, the ages broken over two lines inside their quotes.
const Sources kQuoted = {
    {"horses.csv",
     "\"category\",\"name\",\"year\",\"sire\",\"dam\"\n"
     "# horses\n"
     "\"種牡馬\",\"sunday silence\",\"1986\",\"\",\"\"\n"
     "\n"
     "\"繁殖牝馬\",\"ウインドインハーヘア\",\"1991\",,\n"
     "\"stallion\",\"ディープインパクト\",2002,\"sunday silence\",\"ウインドインハーヘア\"\n"
     "\"現役馬\",\"コントレイル\",\"2017\",\"ディープインパクト\",\"\"\n"},
    {"races.csv",
     "\"name\",\"starts\",\"wins\",\"ages\",\"graded\"\n"
     "\"ディープインパクト\",\"14\",\"12\",\"3/3 7/5\n4/4\",\"J:ARM:1\"\n"},
    {"g1/JAP.csv", "\"有馬記念\",\"中山2500T\",\"1\",\"ARM\"\n"},
};

// The plain UTF-8 tree is the reference. Each case writes the same content in another way, and its
// built files must match the reference in both paths and bytes.
TEST_F(CsvSourcesTest, EveryWayOfWritingGivesTheSameDatabaseByteForByte) {
  std::string error;
  const auto expected = Build(Write("plain", kPlain, AsIs), SourceOptions(), &error);
  ASSERT_FALSE(expected.empty()) << error;
  // Proves that the reference holds real database files, since two builds lacking the same file
  // would still compare equal.
  ASSERT_TRUE(expected.count("data/NEWB0.PRO"));
  const struct {
    // The label is also the folder name under m_dir, so two cases with one label would write into
    // the same tree.
    const char* label;
    const Sources* sources;
    std::string (*encode)(const std::string&);
    SourceEncoding encoding;
  } cases[] = {
      {"utf8-bom", &kPlain, WithBom, SourceEncoding::kDetect},
      {"utf8-crlf", &kPlain, CrLf, SourceEncoding::kDetect},
      {"utf8-bom-crlf-quoted", &kQuoted, BomCrLf, SourceEncoding::kDetect},
      {"quoted", &kQuoted, AsIs, SourceEncoding::kDetect},
      {"sjis", &kPlain, ShiftJis, SourceEncoding::kDetect},
      {"sjis-crlf-quoted", &kQuoted, ShiftJisCrLf, SourceEncoding::kDetect},
      {"sjis-chosen", &kQuoted, ShiftJisCrLf, SourceEncoding::kCp932},
      {"utf8-chosen", &kQuoted, BomCrLf, SourceEncoding::kUtf8},
      {"cr", &kPlain, CrOnly, SourceEncoding::kDetect},
      {"cr-quoted", &kQuoted, CrOnly, SourceEncoding::kDetect},
      {"sjis-cr-quoted", &kQuoted, ShiftJisCrOnly, SourceEncoding::kDetect},
  };
  for (const auto& c : cases) {
    SourceOptions options;
    options.encoding = c.encoding;
    const auto tree = Build(Write(c.label, *c.sources, c.encode), options, &error);
    // A failed build is an empty tree. Checking that apart from the comparison puts the reader's
    // error into the output.
    EXPECT_FALSE(tree.empty()) << c.label << ": " << error;
    // Comparing inside EXPECT_TRUE prints only the label on a mismatch, where EXPECT_EQ would
    // print the binary contents of both trees.
    EXPECT_TRUE(tree == expected) << c.label;
  }
}

// A comma inside quotes must stay in the name, and a doubled quote must become one quote. Both
// rows go through Shift-JIS with CR LF, so unquoting is tested together with decoding.
TEST_F(CsvSourcesTest, QuotedCommasAndQuotesReachTheFields) {
  Sources sources = kPlain;
  sources["horses.csv"] += "\"1\",\"sea, bird\",2001,,\n";
  sources["g1/JAP.csv"] = "\"有馬記念 \"\"グランプリ\"\"\",中山2500T,1,ARM\n";
  CDatabaseSet set;
  SourceReport report;
  std::string error;
  ASSERT_TRUE(ReadSources(Write("commas", sources, ShiftJisCrLf), SourceOptions(), &set, &report,
                          &error))
      << error;
  // The new text replaces the one line of JAP.csv in the copied sources, so there is still exactly
  // one graded race.
  ASSERT_EQ(set.gradedRaces.size(), 1u);
  // raceField holds Shift-JIS bytes, so it is turned back into UTF-8 to be compared with the
  // literal.
  EXPECT_EQ(SjisToUtf8(set.gradedRaces[0].raceField), "有馬記念 \"グランプリ\"");
  ASSERT_TRUE(WriteDatabaseSet(m_dir + "/commas-out", &set, &error)) << error;
  // Looks the horse up under category 1, as its row gives it, and with the comma in its name. The
  // test takes 0 to mean that the name was not found.
  EXPECT_NE(set.horses.PositionOf(1, "sea, bird"), 0u);
}

TEST(CsvParseTest, RecordsFieldsAndTheirLines) {
  std::vector<CCsvRecord> records;
  int line = 0;
  std::string why;
  ASSERT_TRUE(ParseCsv("a,\"b,\"\"c\"\"\"\r\n\r\n# note, \"x\n\"d\ne\",f\ng,", &records, &line,
                       &why))
      << why;
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b,\"c\""}));
  EXPECT_EQ(records[0].line, 1);
  EXPECT_EQ(records[1].fields, (std::vector<std::string>{"d\ne", "f"}));
  EXPECT_EQ(records[1].line, 4);
  EXPECT_EQ(records[1].fieldLines, (std::vector<int>{4, 5}));
  // A comma at the very end of the text still opens a field, so "g," has two, the second one
  // empty.
  EXPECT_EQ(records[2].fields, (std::vector<std::string>{"g", ""}));
  EXPECT_EQ(records[2].line, 6);
}

TEST(CsvParseTest, ACarriageReturnAloneEndsALineAsLfAndCrLfDo) {
  std::vector<CCsvRecord> records;
  int row = 0;
  std::string why;
  // A CR LF is one line end, a CR inside quotes a line of the field.
  ASSERT_TRUE(ParseCsv("a,b\r\"c\rd\",e\r\r# note\rf\r\ng\nh", &records, &row, &why)) << why;
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(records[1].fields, (std::vector<std::string>{"c\rd", "e"}));
  EXPECT_EQ(records[1].fieldLines, (std::vector<int>{2, 3}));
  EXPECT_EQ(records[2].fields, (std::vector<std::string>{"f"}));
  EXPECT_EQ(records[2].line, 6);
  EXPECT_EQ(records[2].row, 5);  // after the blank line and the comment
  EXPECT_EQ(records[3].line, 7);
  EXPECT_EQ(records[4].fields, (std::vector<std::string>{"h"}));
  EXPECT_EQ(records[4].line, 8);
}

// Covers surrogate pairs, a byte-order mark within the text and truncated input. The pair D83D
// DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, and the mark is converted like any other
// character, not dropped.
TEST(Utf16Test, TextInEitherByteOrderAndTheFirstUnitThatIsNoCharacter) {
  // Units as little-endian bytes; the big-endian case swaps each pair.
  const struct {
    const char* label;
    // Texts with zero bytes need an explicit length, because a plain literal would end at the
    // first one. In "mark inside" the literal is split before the "a", which would otherwise be
    // read as another hex digit of the escape.
    std::string units;
    std::string utf8;    // when good
    // Counts 16-bit units, not bytes. Three bytes are one whole unit and a half one, so the fault
    // is at unit 1; a high surrogate without its low one is reported at the high one's own index.
    size_t badUnit;      // SIZE_MAX when good
  } cases[] = {
      {"ascii", std::string("a\0,\0\n\0", 6), "a,\n", SIZE_MAX},
      {"kana", "\xC7\x30\xA3\x30", "\xE3\x83\x87\xE3\x82\xA3", SIZE_MAX},  // ディ
      {"pair", std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80", SIZE_MAX},  // U+1F600
      {"mark inside", std::string("\xFF\xFE" "a\0", 4), "\xEF\xBB\xBF" "a", SIZE_MAX},
      {"empty", "", "", SIZE_MAX},
      {"odd last byte", std::string("a\0b", 3), "", 1},
      {"high at the end", std::string("a\0\x3D\xD8", 4), "", 1},
      {"high before no low", std::string("\x3D\xD8" "a\0", 4), "", 0},
      {"low alone", std::string("a\0b\0\x00\xDE", 6), "", 2},
      {"two highs", std::string("\x3D\xD8\x3D\xD8\x00\xDE", 6), "", 0},
  };
  for (const auto& c : cases) {
    for (bool bigEndian : {false, true}) {
      // The swap stops before a lone last byte, so the "odd last byte" case stays one byte short
      // in both orders.
      std::string bytes = c.units;
      if (bigEndian)
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
      // Filled beforehand so that a converter which appends to the output, or leaves it alone for
      // empty input, fails the test.
      std::string utf8 = "left over";
      size_t bad = SIZE_MAX;
      const bool good = Utf16ToUtf8(bytes, bigEndian, &utf8, &bad);
      // SIZE_MAX in the table stands for success, so this one column gives both the expected
      // result and the expected position.
      EXPECT_EQ(good, c.badUnit == SIZE_MAX) << c.label << (bigEndian ? " BE" : " LE");
      if (good)
        EXPECT_EQ(utf8, c.utf8) << c.label;
      else
        EXPECT_EQ(bad, c.badUnit) << c.label << (bigEndian ? " BE" : " LE");
    }
  }
}

TEST(CsvParseTest, FaultsNameTheirLine) {
  const struct {
    const char* text;
    int line;
    const char* why;
  } cases[] = {
      {"a,b\nc,d\"e\n", 2, "a quote inside field 2"},
      {"a\n\"b\"c,d\n", 2, "text after the closing quote of field 1"},
      {"a\nb,\"c\nd\n", 2, "not closed"},
  };
  for (const auto& c : cases) {
    std::vector<CCsvRecord> records;
    int line = 0;
    std::string why;
    EXPECT_FALSE(ParseCsv(c.text, &records, &line, &why)) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// For each case the message must give the file, the row, the field with its column name, and the
// offending value with its unreadable bytes escaped.
TEST_F(CsvSourcesTest, AFieldNotValidInItsEncodingIsNamedWithFileLineAndField) {
  const struct {
    const char* label;
    std::string horses;  // bytes of horses.csv
    SourceEncoding encoding;
    // The number after the file name is the row, not the line: in "after-break" the byte 0xFF
    // stands on the fourth line of the file, but its record is the second.
    const char* where;
    const char* message;
  } cases[] = {
      // Neither UTF-8 nor Shift-JIS (0x82 0x20 is no Shift-JIS character):
      // refused at its first such field instead of being guessed.
      {"sjis-broken", "0,ok,,,\n1,\x83\x43\x83\x93,1990,\x82 x,\n", SourceEncoding::kDetect,
       "horses.csv:2: field 4 (sire): ", "\"\\x82 x\": the file is neither UTF-8 nor Shift-JIS"},
      // A Shift-JIS file read as UTF-8 on request: the bytes are shown escaped.
      {"sjis-as-utf8", "0,ok,,,\n\"0\",\"\x83\x43\x83\x93\",,,\n", SourceEncoding::kUtf8,
       "horses.csv:2: field 2 (name): ", "\"\\x83C\\x83\\x93\" is not valid UTF-8"},
      // A UTF-8 file with one broken byte, chosen as UTF-8.
      {"utf8-broken", "0,ok,,,\n0,ab\xC3,,,\n", SourceEncoding::kUtf8,
       "horses.csv:2: field 2 (name): ", "\"ab\\xC3\" is not valid UTF-8"},
      // A record with quoted line breaks is one row, as a spreadsheet counts
      // it; the line break is shown escaped, so the message stays one line.
      {"after-break", "0,ok,,,\n\"0\",\"a\nb\",,\"\n\xFF\",\n", SourceEncoding::kCp932,
       "horses.csv:2: field 4 (sire): ", "\"\\x0A\\xFF\" is not valid Shift-JIS (cp932)"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that a message left by one case cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(ReadHorsesOnly(c.label, c.horses, c.encoding, &error)) << c.label;
    EXPECT_NE(error.find(c.where), std::string::npos) << c.label << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.label << ": " << error;
  }
}

TEST(NearestNamesTest, AtMostThreeByTheLookupsFoldAndDistanceNearestFirst) {
  const CNearestNames names({"northern dancer", "northern dance", "northern dancers",
                             "northern dancer ii", "southern dancer", "nijinsky",
                             "\xB7\xAF\xC4\xB6\xAF\xC4"});  // ｷｯﾄｶｯﾄ
  // 1, 2 and 2 edits (blanks left out); "southern dancer" and "northern
  // dancer ii" (3 each) come after them.
  EXPECT_EQ(names.Find("northen dancer"),
            (std::vector<std::string>{"northern dancer", "northern dance", "northern dancers"}));
  // A larger limit lets in the two names at distance 3 that the default cuts off. Names at equal
  // distance come out here in the order in which the list gives them.
  EXPECT_EQ(names.Find("northen dancer", 5),
            (std::vector<std::string>{"northern dancer", "northern dance", "northern dancers",
                                      "northern dancer ii", "southern dancer"}));
  // One letter differs. The limit is no quota: names too far away are not added to fill it up.
  EXPECT_EQ(names.Find("nijinski"), (std::vector<std::string>{"nijinsky"}));
  // ｷﾂﾄｶﾂﾄ: the small kana taken as large, so no edit at all.
  EXPECT_EQ(names.Find("\xB7\xC2\xC4\xB6\xC2\xC4"),
            (std::vector<std::string>{"\xB7\xAF\xC4\xB6\xAF\xC4"}));
  // With nothing near enough the answer is empty, not the least distant name.
  EXPECT_TRUE(names.Find("secretariat").empty());
}

// The header is row 1, so the misspelt sire stands on rows 4 and 5. "fleur" resembles no broodmare
// here, which gives one unknown parent with a suggestion to offer and one without.
const Sources kMisspelled = {
    {"horses.csv",
     "category,name,year,sire,dam\n"
     "stallion,northern dancer,1961,,\n"
     "broodmare,flaming page,1959,,\n"
     "stallion,nijinsky,1967,Northen Dancer,flaming page\n"
     "stallion,the minstrel,1974,Northen Dancer,fleur\n"},
};

TEST_F(CsvSourcesTest, AParentThatNamesNoHorseIsWarnedWithItsLineAndTheNearestName) {
  CDatabaseSet set;
  SourceReport report;
  std::string error;
  ASSERT_TRUE(ReadSources(Write("warn", kMisspelled, AsIs), SourceOptions(), &set, &report,
                          &error))
      << error;
  // Three parent fields name no horse, but the sire is the same name twice. Warnings and the count
  // go by name, so both are 2, and the second row appears inside the first warning.
  ASSERT_EQ(report.warnings.size(), 2u);
  EXPECT_EQ(report.unknownParents, 2u);
  EXPECT_NE(report.warnings[0].find(
                "horses.csv:4: field 4 (sire): warning: \"Northen Dancer\" names no stallion of the "
                "sources (also on row 5); nearest: \"northern dancer\" (row 2)"),
            std::string::npos)
      << report.warnings[0];
  EXPECT_NE(report.warnings[1].find("horses.csv:5: field 5 (dam): warning: \"fleur\""),
            std::string::npos)
      << report.warnings[1];

  SourceOptions strict;
  strict.strict = true;
  CDatabaseSet refused;
  SourceReport strictReport;
  // Reads the tree already on disk again, with a new set and report so that nothing carries over
  // from the first reading.
  EXPECT_FALSE(ReadSources(m_dir + "/warn", strict, &refused, &strictReport, &error));
  EXPECT_NE(error.find("2 parent names name no horse of its category in the sources"), std::string::npos) << error;
  // A strict refusal still fills the report with one entry per name, but without the word
  // "warning:", since the entries are now the reason for the failure.
  ASSERT_EQ(strictReport.warnings.size(), 2u);
  EXPECT_EQ(strictReport.warnings[0].find("warning:"), std::string::npos);
}

// A megabyte of a value is shown by its beginning, so that a message
// stays a line to read.
TEST_F(CsvSourcesTest, LongValuesAreShortenedInMessages) {
  // 1 << 20 is 1048576, the length that the "name" case expects to read in its message.
  const std::string mega(1 << 20, 'a');
  const struct {
    const char* label;
    std::string horses;  // horses.csv
    SourceEncoding encoding;
    const char* message;
  } cases[] = {
      {"name", "0," + mega + ",,,\n", SourceEncoding::kDetect, "is 1048576 bytes long"},
      {"category", mega + ",x,,,\n", SourceEncoding::kDetect, "unknown category"},
      {"year", "0,x," + std::string(1 << 20, '1') + ",,\n", SourceEncoding::kDetect,
       "is not a number from 0 to 65535"},
      {"broken-utf8", "0,x,,," + mega + "\xC3\n", SourceEncoding::kUtf8, "is not valid UTF-8"},
      {"control", "0,x,,\"" + mega + "\t\",\n", SourceEncoding::kDetect, "control character"},
  };
  // The quoted value as a message shows it: the first kShownCharacters letters, then an ellipsis
  // in UTF-8. In "broken-utf8" and "control" the bad byte comes after the megabyte, so it lies
  // beyond the part shown.
  const std::string shown = "\"" + std::string(kShownCharacters, 'a') + "\xE2\x80\xA6\"";
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadHorsesOnly(c.label, c.horses, c.encoding, &error)) << c.label;
    // Failure output is cut to 300 bytes, or a message that was not shortened would flood the log
    // with a megabyte.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.label << ": " << error.substr(0, 300);
    // The limit is on the whole message, including the path of the temporary directory.
    EXPECT_LT(error.size(), 300u) << c.label << ": " << error.substr(0, 300);
    // The value of the "year" case is made of the digit 1, so the text of letters in `shown`
    // cannot occur in it.
    if (std::string(c.label) != "year") {  // the digits are shown as digits
      EXPECT_NE(error.find(shown), std::string::npos) << error;
    }
  }
}

TEST_F(CsvSourcesTest, AMisspeltParentOnThousandsOfRowsNamesTenOfThem) {
  std::string horses = "category,name,year,sire,dam\n";
  // Foal i stands on row i + 2, after the header, so the 5000 rows with the unknown sire are rows
  // 2 to 5001.
  for (int i = 0; i < 5000; ++i) horses += "2,foal " + std::to_string(i) + ",2020,missing sire,\n";
  CDatabaseSet set;
  SourceReport report;
  std::string error;
  ASSERT_TRUE(ReadSources(Write("many", {{"horses.csv", horses}}, AsIs), SourceOptions(), &set,
                          &report, &error))
      << error;
  // One name gives one warning, placed at row 2. Rows 3 to 12 are listed, and 5000 - 1 - 10 = 4989
  // are left to be counted.
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_NE(report.warnings[0].find("(also on rows 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 and 4989 more)"),
            std::string::npos)
      << report.warnings[0];
  EXPECT_LT(report.warnings[0].size(), 300u);
}

// A file of g1/ named for no country is not read, and said so; one that
// differs only in letter case is named as the file it may have meant.
TEST_F(CsvSourcesTest, AGradedRaceFileOfNoKnownCountryIsNamedInAWarning) {
  Sources sources = kPlain;
  sources["g1/BRA.csv"] = "Grande Premio Brasil,2400T,1,GPB\n";
  sources["g1/usa.csv"] = "Kentucky Derby,2000,1,KYD\n";
  sources["g1/notes.txt"] = "to do\n";
  const std::string src = Write("g1-other", sources, AsIs);
  fs::create_directories(src + "/g1/old");  // a folder is no file: passed over
  CDatabaseSet set;
  SourceReport report;
  std::string error;
  ASSERT_TRUE(ReadSources(src, SourceOptions(), &set, &report, &error)) << error;
  const std::string rest =
      ": warning: names no country's graded-race file (AUS CAN ENG FRA GER IRE ITA JAP NEW USA, "
      "each .csv); not read";
  // The whole list is compared, so a warning about the folder "old" or about JAP.csv would fail
  // here too. The order is that of the names by byte value, with capitals before small letters.
  EXPECT_EQ(report.warnings, (std::vector<std::string>{src + "/g1/BRA.csv" + rest,
                                                       src + "/g1/notes.txt" + rest,
                                                       src + "/g1/usa.csv" + rest +
                                                           " (did you mean USA.csv?)"}));
  // Although usa.csv is recognised well enough for a suggestion, its race must not be in the set.
  ASSERT_EQ(set.gradedRaces.size(), 1u);  // JAP.csv alone
  EXPECT_EQ(set.gradedRaces[0].country, 'J');
}

// Returns the exit status, or -1 when the tool did not exit normally, and puts its standard error
// into *err. Paths in `arguments` must already be quoted for the shell. The error file is
// overwritten by each run, so one path serves them all.
int RunMkdb(const std::string& arguments, const std::string& errFile, std::string* err) {
  zelkova::testing::RunResult r =
      zelkova::testing::RunProgram("tools/zelkova-mkdb", arguments, errFile);
  *err = r.err;
  return r.status;
}

// Unknown parents alone leave the status at 0 and the database is written; --strict turns the same
// sources into status 1.
TEST_F(CsvSourcesTest, ToolWarnsAndCountsOrRefusesUnderStrict) {
  const std::string src = Write("tool", kMisspelled, ShiftJisCrLf);
  std::string err;
  EXPECT_EQ(RunMkdb("--source '" + src + "' --out '" + m_dir + "/out'", m_dir + "/err.txt", &err),
            0)
      << err;
  EXPECT_NE(err.find("horses.csv:4: field 4 (sire): warning: \"Northen Dancer\""),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("zelkova-mkdb: 2 parent names name no horse of its category in the sources"),
            std::string::npos)
      << err;
  EXPECT_TRUE(fs::exists(m_dir + "/out/data/NEWB0.PRO"));

  EXPECT_EQ(RunMkdb("--source '" + src + "' --strict --out '" + m_dir + "/strict'",
                    m_dir + "/err.txt", &err),
            1);
  EXPECT_NE(err.find("refused by --strict"), std::string::npos) << err;
  // The refusal comes before any output: not even the directory may be left behind.
  EXPECT_FALSE(fs::exists(m_dir + "/strict"));

  // A Shift-JIS file: refused as UTF-8, read when chosen or detected.
  const std::string sjis = Write("tool-sjis", kPlain, ShiftJisCrLf);
  // An encoding name that the tool does not know is a fault of the command line, status 2, while
  // sources that cannot be read as asked give status 1.
  EXPECT_EQ(RunMkdb("--source '" + sjis + "' --encoding latin1 --out '" + m_dir + "/x'",
                    m_dir + "/err.txt", &err),
            2);
  EXPECT_EQ(RunMkdb("--source '" + sjis + "' --encoding utf-8 --out '" + m_dir + "/x'",
                    m_dir + "/err.txt", &err),
            1);
  // The header is plain ASCII and reads the same in both encodings, so the first field to fail is
  // the category on row 2.
  EXPECT_NE(err.find("horses.csv:2: field 1 (category): "), std::string::npos) << err;
  EXPECT_NE(err.find("is not valid UTF-8"), std::string::npos) << err;
  // The empty string leaves the choice to detection. Both runs write to the same directory, so the
  // second must also succeed over an existing database.
  for (const char* encoding : {"--encoding cp932", ""}) {
    EXPECT_EQ(RunMkdb("--source '" + sjis + "' " + encoding + " --out '" + m_dir + "/y'",
                      m_dir + "/err.txt", &err),
              0)
        << encoding << err;
    // Parents left empty in the sources are not unknown parents, so a good build says nothing on
    // standard error.
    EXPECT_EQ(err, "") << encoding;
  }
}

// Castor's sire is pollux and pollux's sire is castor. Both names exist, so no unknown parent is
// involved, and the two rows together count as one loop, reported at row 1.
TEST_F(CsvSourcesTest, ToolCountsParentLoopsOrRefusesThemUnderStrict) {
  const std::string src =
      Write("loop", {{"horses.csv", "stallion,castor,1990,pollux,\nstallion,pollux,1991,castor,\n"}},
            CrLf);
  std::string err;
  EXPECT_EQ(RunMkdb("--source '" + src + "' --out '" + m_dir + "/loop-out'", m_dir + "/err.txt", &err), 0);
  EXPECT_NE(err.find("horses.csv:1: field 4 (sire): warning: \"castor\" is its own ancestor"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("zelkova-mkdb: 1 parent loop is in the sources; the database holds it as it "
                     "stands (--strict refuses it)"),
            std::string::npos)
      << err;
  // The loop that the run above only warned about now stops the build, and again no output
  // directory may appear.
  EXPECT_EQ(RunMkdb("--source '" + src + "' --strict --out '" + m_dir + "/loop-strict'",
                    m_dir + "/err.txt", &err),
            1);
  EXPECT_NE(err.find("zelkova-mkdb: 1 parent loop is in the sources (refused by --strict)"),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(m_dir + "/loop-strict"));
}

}  // namespace
}  // namespace zelkova::build
