// zelkova-mkdb over source files as people make them, one case per way a
// file can be written or go wrong, each with the message the tool gives:
// control characters in names, header lines, letter case, full-width
// digits, other separators, misspelled parents and parents of another
// category, rows as a spreadsheet counts them, duplicates, files that
// cannot be opened or are empty, characters Shift-JIS lacks, files in no
// encoding the tool reads, UTF-16.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db_reader.h"
#include "platform/codec.h"
#include "support/encoded_text.h"
#include "support/run_cli.h"

namespace zelkova::build {
namespace {

namespace fs = std::filesystem;

std::string Sjis(const std::string& utf8) { return Utf8ToSjis(utf8); }

// UTF-8 text as UTF-16 with its byte-order mark.
std::string Utf16(const std::string& utf8, bool bigEndian) {
  return (bigEndian ? "\xFE\xFF" : "\xFF\xFE") +
         testing::Encoded(utf8, bigEndian ? "UTF-16BE" : "UTF-16LE");
}

struct File {
  std::string name;   // under SRCDIR
  std::string bytes;  // as written; a name ending in "/" is a directory
};

struct Case {
  std::string label;
  std::vector<File> files;
  std::string options;  // more options of the tool
  int status;           // exit status
  std::string message;  // a part of what the tool says on standard error ("" for nothing)
  std::string absent = {};  // what it must not say
  // For a database that is written: a stallion's stored name and year.
  std::string stallion = {};
  int year = 0;
};

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      // Control characters in names, shown escaped and never cutting the message.
      {"tab in a name", {{"horses.csv", "0,a\tb,1961,,\n"}}, "", 1,
       "horses.csv:1: field 2 (name): \"a\\x09b\" holds the control character U+0009 (a TAB); "
       "a name is one line of printable characters\n"},
      {"line break in a quoted name", {{"horses.csv", "0,x,1,,\n0,\"a\nb\",1,,\n"}}, "", 1,
       "horses.csv:2: field 2 (name): \"a\\x0Ab\" holds the control character U+000A "
       "(a line break)"},
      {"NUL in a name", {{"horses.csv", std::string("0,a\0b,1,,\n", 11)}}, "", 1,
       "horses.csv:1: field 2 (name): \"a\\x00b\" holds the control character U+0000; a name "
       "is one line of printable characters\n"},
      {"CR in a parent", {{"horses.csv", "0,x,1,\"p\rq\",\n"}}, "", 1,
       "horses.csv:1: field 4 (sire): \"p\\x0Dq\" holds the control character U+000D "
       "(a line break)"},
      {"tab in a graded race",
       {{"horses.csv", "0,x,1,,\n"}, {"g1/JAP.csv", "有馬\t記念,2500T,1,ARM\n"}}, "", 1,
       "JAP.csv:1: field 1 (name): \"有馬\\x09記念\" holds the control character U+0009"},
      // Header lines and letter case.
      {"English header and words in capitals",
       {{"horses.csv", "Category,Name,Year,Sire,Dam\nStallion,a,1961,,\nBROODMARE,m,1962,,\n"}},
       "", 0, "", "warning", "a", 1961},
      {"Japanese header in Shift-JIS",
       {{"horses.csv", Sjis("種別,馬名,生年,父,母\n種牡馬,a,1961,,\n")},
        {"races.csv", Sjis("馬名,出走,勝利,年齢別,重賞\na,3,1,,J:ARM:1\n")},
        {"g1/JAP.csv", Sjis("レース名,コース,グレード,キー\n有馬記念,2500T,1,ARM\n")}},
       "", 0, "", "", "a", 1961},
      {"header only", {{"horses.csv", "category,name,year,sire,dam\n"}}, "", 1,
       "horses.csv: no horse is listed (an empty horses.csv makes no database)\n"},
      {"full-width year", {{"horses.csv", "0,a,１９６１,,\n"}}, "", 0, "", "", "a", 1961},
      // The field count, and the separator the line seems to use.
      {"tabs", {{"horses.csv", "0\ta\t1961\t\t\n"}}, "", 1,
       "horses.csv:1: expected 5 fields (category,name,year,sire,dam), found 1; the fields seem "
       "to be separated by tabs (save the sheet as CSV with commas)\n"},
      {"semicolons", {{"horses.csv", "0;a;1961;;\n"}}, "", 1,
       "found 1; the fields seem to be separated by semicolons"},
      {"too few commas", {{"horses.csv", "0,a,1961\n"}}, "", 1,
       "horses.csv:1: expected 5 fields (category,name,year,sire,dam), found 3\n", "seem"},
      // Parents that name no horse of their category.
      {"misspelled short name", {{"horses.csv", "0,kris,1,,\n0,x,1,kriss,\n"}}, "", 0,
       "horses.csv:2: field 4 (sire): warning: \"kriss\" names no stallion of the sources; "
       "nearest: \"kris\" (row 1)\n"},
      {"short name too far", {{"horses.csv", "0,ab,1,,\n0,x,1,cd,\n"}}, "", 0,
       "warning: \"cd\" names no stallion of the sources; no name is near it\n"},
      {"nearest as written",
       {{"horses.csv", "# stallions\n0,Northern Dancer,1961,,\n0,x,1,Northen Dancer,\n"}}, "", 0,
       "horses.csv:3: field 4 (sire): warning: \"Northen Dancer\" names no stallion of the "
       "sources; nearest: \"Northern Dancer\" (row 2)\n"},
      {"a broodmare named as a sire",
       {{"horses.csv", "1,flaming page,1959,,\n0,x,1,Flaming Page,\n"}}, "", 0,
       "\"Flaming Page\" names no stallion of the sources; it is a broodmare (row 1)\n"},
      {"a runner named as a dam", {{"horses.csv", "2,star,2019,,\n0,x,1,,star\n"}}, "", 0,
       "\"star\" names no broodmare of the sources; it is a horse in training (row 1)\n"},
      // Rows as a spreadsheet counts them: a comment or blank line is a row,
      // a record with quoted line breaks one row.
      {"rows after a comment and a blank line", {{"horses.csv", "# c\n\n0,a,1,,\n0,b\tc,1,,\n"}},
       "", 1, "horses.csv:4: field 2 (name)"},
      {"rows after quoted line breaks",
       {{"horses.csv", "0,a,1,,\n"}, {"races.csv", "a,2,1,\"1/1\n1/0\",\nb,1,1,,\n"}}, "", 1,
       "races.csv:2: field 1 (name): \"b\" is not in horses.csv\n"},
      {"duplicate", {{"horses.csv", "0,a,1,,\n0,b,2,,\n0,a,3,,\n"}}, "", 1,
       "horses.csv:3: field 2 (name): \"a\" is listed twice in this category (first on row 1)\n"},
      // Files that cannot be read, or hold nothing.
      {"no horses.csv", {}, "", 1, "horses.csv: cannot open: No such file or directory\n"},
      {"a directory for horses.csv", {{"horses.csv/", ""}}, "", 1, "horses.csv: not a regular file\n"},
      {"empty horses.csv", {{"horses.csv", ""}}, "", 1, "horses.csv: no horse is listed"},
      // Characters and encodings.
      {"a character Shift-JIS lacks", {{"horses.csv", "0,a€b,1,,\n"}}, "", 1,
       "horses.csv:1: field 2 (name): \"a€b\" has a character that Shift-JIS cannot hold: "
       "U+20AC (€)\n"},
      {"an emoji", {{"horses.csv", "0,x,1,,\n0,y,1,😀,\n"}}, "", 1,
       "horses.csv:2: field 4 (sire): \"😀\" has a character that Shift-JIS cannot hold: "
       "U+1F600 (😀)\n"},
      {"Latin-1", {{"horses.csv", "0,ok,1,,\n0,caf\xE9,1,,\n"}}, "", 1,
       "horses.csv:2: field 2 (name): \"caf\\xE9\": the file is neither UTF-8 nor Shift-JIS "
       "(cp932)"},
      {"UTF-16 little-endian", {{"horses.csv", Utf16("0,ディープ,2002,,\n0,a,1961,,\n", false)}},
       "", 0, "", "", "a", 1961},
      {"UTF-16 big-endian", {{"horses.csv", Utf16("0,ディープ,2002,,\n0,a,1961,,\n", true)}}, "",
       0, "", "", "a", 1961},
      {"UTF-16 cut short", {{"horses.csv", Utf16("0,a,1961,,\n", false) + "0"}}, "", 1,
       "horses.csv: the file begins with a UTF-16 byte-order mark, but its byte 24 is not part "
       "of a UTF-16 character\n"},
      {"an encoding the tool does not know", {{"horses.csv", "0,a,1,,\n"}}, "--encoding latin1",
       2, "zelkova-mkdb: --encoding: 'latin1' is not one of utf-8, cp932\n"},
  };
  // The encoding's names and aliases, in any letter case.
  for (const char* name : {"UTF-8", "utf8", "Utf-8"})
    cases.push_back({std::string("--encoding ") + name, {{"horses.csv", "0,ディープ,2002,,\n"}},
                     std::string("--encoding ") + name, 0, "", "", Sjis("ﾃﾞｨｰﾌﾟ"), 2002});
  for (const char* name :
       {"cp932", "CP932", "sjis", "SJIS", "shift_jis", "Shift-JIS", "windows-31j", "MS932"})
    cases.push_back({std::string("--encoding ") + name,
                     {{"horses.csv", Sjis("0,ディープ,2002,,\n")}}, std::string("--encoding ") + name,
                     0, "", "", Sjis("ﾃﾞｨｰﾌﾟ"), 2002});
  return cases;
}

class MkdbSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "mkdb-sources-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path m_dir;
};

// The year of the stallion stored as `name` in a built data directory; -1
// when there is none of that name.
int StallionYear(const fs::path& data, const std::string& name) {
  testing::CBuiltFiles stallions(data.string(), 0);
  for (uint32_t n = 1; n <= stallions.RecordCount(); ++n)
    if (stallions.Name(n) == name) return stallions.Year(n);
  return -1;
}

TEST_F(MkdbSourcesTest, EachWayOfWritingTheSourcesGetsItsResultAndMessage) {
  int k = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.label);
    const fs::path src = m_dir / ("src" + std::to_string(k)), out = m_dir / ("out" + std::to_string(k));
    ++k;
    fs::create_directories(src / "g1");
    for (const File& f : c.files) {
      if (f.name.ends_with("/"))
        fs::create_directories(src / f.name);
      else
        std::ofstream(src / f.name, std::ios::binary) << f.bytes;
    }
    const zelkova::testing::RunResult r = zelkova::testing::RunProgram(
        "tools/zelkova-mkdb",
        "--source '" + src.string() + "' --out '" + out.string() + "' " + c.options,
        (m_dir / "stderr.txt").string(), "LC_ALL=C");
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.message.empty())
      EXPECT_EQ(r.err, "");
    else
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (!c.absent.empty()) EXPECT_EQ(r.err.find(c.absent), std::string::npos) << r.err;
    // Only a database that was read whole is written.
    EXPECT_EQ(fs::exists(out / "data" / "NEWB0.PRO"), c.status == 0);
    if (!c.stallion.empty()) EXPECT_EQ(StallionYear(out / "data", c.stallion), c.year);
  }
}

}  // namespace
}  // namespace zelkova::build
