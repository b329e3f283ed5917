// zelkova-cli chart and the csv and json formats, run as the built program
// over a small database whose names hold a comma, quotes, a double-byte
// character, a tab and a line break.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "dbbuild/db_builder.h"
#include "platform/codec.h"
#include "support/run_cli.h"

namespace zelkova::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The bytes are read in binary mode so images and CRLF row ends come back unchanged. A file that
// cannot be opened gives an empty string, not an error, so a caller comparing contents sees a
// plain mismatch.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An existing file is replaced. Write errors are not reported, so a failure here only shows in the
// checks that follow.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Big-endian 32-bit value at `at`.
uint32_t Be32(const std::string& s, size_t at) {
  uint32_t v = 0;
  // The cast matters where char is signed: a byte of 0x80 or more would otherwise be sign-extended
  // and set all the higher bits of v. The bytes 00 00 02 80 give 2 * 256 + 128 = 640. The caller
  // must make sure that at + 4 bytes exist.
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

class CliExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "cli_export_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    m_data = m_dir / "data";
    m_out = m_dir / "out";
    fs::create_directory(m_data);
    fs::create_directory(m_out);
    build::CDatabaseBuilder db;
    // "sea, "high" 号": a comma, quotes and a double-byte character.
    m_strOdd = Utf8ToSjis("sea, \"high\" 号");
    db.AddHorse(0, "tab\tsire", 1980);
    db.AddHorse(0, m_strOdd, 1995, "tab\tsire");
    db.AddHorse(1, "line\nbreak", 2000, m_strOdd);
    db.AddHorse(2, "star", 2019, m_strOdd, "line\nbreak");
    std::string error;
    ASSERT_TRUE(db.Write(m_data.string(), &error)) << error;
    m_nTabSire = db.PositionOf(0, "tab\tsire");
    m_nOdd = db.PositionOf(0, m_strOdd);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  // Settings and data are both named explicitly and lie in the test's directory. Paths are put in
  // single quotes, so `arguments` must have its own quotes balanced.
  RunResult Run(const std::string& arguments) {
    return RunCli(arguments + " --settings '" + (m_dir / "CLI.INI").string() + "' --data-dir '" +
                      m_data.string() + "'",
                  (m_dir / "stderr.txt").string());
  }
  // The same run with the shell's `prefix` first (limits and traps).
  int RunWith(const std::string& prefix, const std::string& arguments) {
    // The prefix and the program run in one bash, so a limit or an ignored signal set by the
    // prefix is inherited by the program but does not reach the test process.
    const std::string command = prefix + "; '" + ZELKOVA_BINARY_DIR + "/tools/zelkova-cli' " +
                                arguments + " --settings '" + (m_dir / "CLI.INI").string() +
                                "' --data-dir '" + m_data.string() + "' 2>'" +
                                (m_dir / "stderr.txt").string() + "'";
    const int raw = std::system(("bash -c \"" + Quoted(command) + "\"").c_str());
    // The raw value of system() is a wait status, not an exit code. An end other than a normal
    // exit becomes -1, which equals no status the tests expect.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // Escapes the four characters that keep a special meaning inside double quotes, so that the
  // outer shell hands the command to bash unchanged: a$b becomes a\$b. Single quotes need no
  // escape there.
  static std::string Quoted(const std::string& s) {
    std::string out;
    for (char c : s) {
      if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
      out += c;
    }
    return out;
  }
  std::string Stderr() { return ReadFile(m_dir / "stderr.txt"); }
  // Counts the direct entries, subdirectories included, without descending into them.
  size_t FilesIn(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  fs::path m_dir, m_data, m_out;
  std::string m_strOdd;
  uint32_t m_nTabSire = 0, m_nOdd = 0;
};

TEST_F(CliExportTest, PngHasTheAskedWidthAndTheChartHeightPlusTheBlock) {
  const fs::path png = m_out / "star.png";
  RunResult r = Run("chart runner --name star --out '" + png.string() + "' --width 640 --height 480");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bytes = ReadFile(png);
  // The reads below reach byte 23: a PNG has an 8-byte signature, then the length and type of its
  // first chunk, then the width at 16 and the height at 20.
  ASSERT_GT(bytes.size(), 24u);
  // The signature starts with the byte 0x89, so the letters begin at 1.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(Be32(bytes, 16), 640u);
  // The block holds at least the title, one cross line and the date.
  EXPECT_GE(Be32(bytes, 20), 480u + 3 * 12);
  EXPECT_LT(Be32(bytes, 20), 480u * 2);
  // One entry means that the picture is there and no temporary file stayed beside it.
  EXPECT_EQ(FilesIn(m_out), 1u);
}

// --generations 5..9 in every format: an image of nine generations holds
// the whole chart, taller than asked, the SVG as rsvg-convert draws it
// the PNG's size; the PDF's pages name their parts.
TEST_F(CliExportTest, ChartOfNineGenerationsInEveryFormat) {
  const fs::path png = m_out / "nine.png";
  RunResult r = Run("chart runner --name star --generations 9 --out '" + png.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bytes = ReadFile(png);
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_GE(Be32(bytes, 16), 1200u);
  EXPECT_GT(Be32(bytes, 20), 512u * 16);  // 512 boxes of the ninth generation, readable
  const fs::path svg = m_out / "nine.svg";
  r = Run("chart runner --name star --generations 9 --out '" + svg.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path drawn = m_out / "rsvg.png";
  ASSERT_EQ(std::system(("rsvg-convert '" + svg.string() + "' -o '" + drawn.string() + "'").c_str()), 0);
  const std::string rsvg = ReadFile(drawn);
  EXPECT_EQ(Be32(rsvg, 16), Be32(bytes, 16));
  EXPECT_EQ(Be32(rsvg, 20), Be32(bytes, 20));
  const fs::path jpg = m_out / "nine.jpg";
  r = Run("chart runner --name star --generations 7 --out '" + jpg.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(jpg).substr(0, 2), "\xFF\xD8");
  const fs::path pdf = m_out / "nine.pdf";
  r = Run("chart runner --name star --generations 9 --out '" + pdf.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path info = m_dir / "info.txt";
  ASSERT_EQ(std::system(("pdfinfo '" + pdf.string() + "' > '" + info.string() + "'").c_str()), 0);
  EXPECT_NE(ReadFile(info).find("Pages:           4"), std::string::npos) << ReadFile(info);
  const fs::path text = m_dir / "page.txt";
  ASSERT_EQ(std::system(("pdftotext -enc UTF-8 -f 3 -l 3 '" + pdf.string() + "' '" + text.string() + "'").c_str()), 0);
  EXPECT_NE(ReadFile(text).find("9代血統表 3/4: 母の父 "), std::string::npos) << ReadFile(text);
  for (const char* refused : {"4", "10"}) {
    r = Run(std::string("chart runner --name star --generations ") + refused + " --out '" +
            (m_out / "no.png").string() + "'");
    EXPECT_EQ(r.status, 2) << refused;
  }
  EXPECT_FALSE(fs::exists(m_out / "no.png"));
}

TEST_F(CliExportTest, SvgParsesAsXmlAndHoldsTheNamesAsText) {
  const fs::path svg = m_out / "star.svg";
  RunResult r = Run("chart 2 --name star --out '" + svg.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // The parser raises an exception on malformed XML, which ends python with a nonzero status.
  const int parsed = std::system(
      ("python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' '" +
       svg.string() + "'")
          .c_str());
  EXPECT_EQ(parsed, 0);
  const std::string text = ReadFile(svg);
  EXPECT_NE(text.find("<text"), std::string::npos);
  // The name was stored as "star"; the program's output shows it with a capital, here and in the
  // other tests.
  EXPECT_NE(text.find("Star"), std::string::npos);
  EXPECT_NE(text.find("号"), std::string::npos);  // in the sire's name, as UTF-8
}

TEST_F(CliExportTest, PdfIsOneLandscapePageWithTheNamesAsText) {
  const fs::path pdf = m_out / "star.PDF";
  RunResult r = Run("chart 2 --name star --format pdf --out '" + pdf.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // Only `out` is used, as a buffer for what pdfinfo prints.
  RunResult info{};
  FILE* pipe = ::popen(("pdfinfo '" + pdf.string() + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) info.out.append(buf, n);
  // pclose waits for pdfinfo and returns its wait status, so zero means it exited normally and
  // could read the file.
  ASSERT_EQ(::pclose(pipe), 0) << "pdfinfo refused the file";
  int pages = 0;
  const size_t pagesAt = info.out.find("Pages:");
  ASSERT_NE(pagesAt, std::string::npos) << info.out;
  // The blank in the format matches any run of spaces, so the column alignment of pdfinfo does not
  // matter.
  ASSERT_EQ(std::sscanf(info.out.c_str() + pagesAt, "Pages: %d", &pages), 1);
  EXPECT_EQ(pages, 1);
  double w = 0, h = 0;
  const size_t at = info.out.find("Page size:");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(std::sscanf(info.out.c_str() + at, "Page size: %lf x %lf", &w, &h), 2);
  EXPECT_GT(w, h);
  EXPECT_NEAR(w, 842, 1);
  const fs::path txt = m_out / "star.txt";
  // Text can be extracted only if the names are stored as characters; names drawn as outlines
  // would not be found below.
  ASSERT_EQ(std::system(("pdftotext '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
  const std::string text = ReadFile(txt);
  EXPECT_NE(text.find("Star"), std::string::npos) << text;
  // Only the part before the line break of the dam's name is looked for, so the check does not
  // depend on how the break is drawn.
  EXPECT_NE(text.find("Line"), std::string::npos) << text;
}

TEST_F(CliExportTest, UnwritableTargetsFailWithStatusOneAndLeaveNoFile) {
  // This is a regular file, so a path that goes on below it cannot be created.
  WriteFile(m_out / "plain", "x");
  const std::string targets[] = {
      (m_out / "plain" / "star.png").string(),    // a path through a file
      (m_out / "missing" / "star.png").string(),  // a directory that is not there
  };
  for (const std::string& target : targets) {
    RunResult r = Run("chart 2 --name star --out '" + target + "'");
    EXPECT_EQ(r.status, 1) << target;
    EXPECT_NE(r.err.find("cannot write " + target), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(target));
  }
  // The entry left is "plain" itself: the missing directory was not created either.
  EXPECT_EQ(FilesIn(m_out), 1u);
}

TEST_F(CliExportTest, FullDiskFailsWithStatusOneAndKeepsTheOldFile) {
  // A file-size limit of 8 KiB stands for the full disk: every write past
  // it fails (the signal it would raise is ignored).
  for (const char* format : {"png", "svg", "pdf"}) {
    const fs::path target = m_out / (std::string("star.") + format);
    WriteFile(target, "old");
    // An ignored signal stays ignored in the started program, so a write past the limit returns an
    // error instead of killing the process. The 3000 by 3000 size is there to make the output
    // larger than the limit.
    EXPECT_EQ(RunWith("trap '' XFSZ; ulimit -f 8",
                      "chart 2 --name star --width 3000 --height 3000 --out '" + target.string() + "'"),
              1)
        << format;
    EXPECT_NE(Stderr().find("cannot write"), std::string::npos) << Stderr();
    EXPECT_EQ(ReadFile(target), "old") << format;
    // The target is removed first, so whatever is still counted on the next line must be a
    // leftover of the failed write.
    fs::remove(target);
    EXPECT_EQ(FilesIn(m_out), 0u) << format << ": a temporary file was left";
  }
}

TEST_F(CliExportTest, BadChartArgumentsAreUsageErrors) {
  const std::string out = " --out '" + (m_out / "x.png").string() + "'";
  // In turn: no --out, an unknown format, a width of zero and a height of 20001. Status 2 marks a
  // wrong command line, as against 1 for a target that cannot be written.
  for (const std::string& args :
       {std::string("chart 2 --name star"), "chart 2 --name star --format gif" + out,
        "chart 2 --name star --width 0" + out, "chart 2 --name star --height 20001" + out}) {
    EXPECT_EQ(Run(args).status, 2) << args;
  }
  EXPECT_EQ(FilesIn(m_out), 0u);
}

// The format from --format, else from the file's extension, else PNG; an
// extension that names another format than --format, or none that can be
// written, is refused before anything is read or written.
TEST_F(CliExportTest, FormatFollowsTheExtensionAndAMismatchIsRefused) {
  struct Case {
    const char* file;
    const char* format;  // --format, or nullptr
    int status;
    const char* magic;   // the file's first bytes, or nullptr for no file
  };
  // Status 0 goes with a magic and status 2 with nullptr. In "\x89PNG" the hex escape stops before
  // P, since P is no hex digit.
  const Case cases[] = {
      {"a.png", nullptr, 0, "\x89PNG"},
      {"b.JPG", nullptr, 0, "\xFF\xD8\xFF"},
      {"c.jpeg", "jpg", 0, "\xFF\xD8\xFF"},
      {"d.svg", nullptr, 0, "<?xml"},
      {"e.pdf", "pdf", 0, "%PDF"},
      {"f", nullptr, 0, "\x89PNG"},
      {"g", "svg", 0, "<?xml"},
      {"Mr. Big", "pdf", 0, "%PDF"},  // a dot that ends no extension
      {"h.gif", nullptr, 2, nullptr},
      {"i.gif", "png", 2, nullptr},
      {"j.png", "pdf", 2, nullptr},
      {"k.out", "pdf", 2, nullptr},
      {"l.svg", "jpeg", 2, nullptr},
  };
  for (const Case& c : cases) {
    const fs::path file = m_out / c.file;
    // The quotes around the path keep "Mr. Big" one argument despite its space.
    std::string args = "chart 2 --name star --width 200 --height 150 --out '" + file.string() + "'";
    if (c.format) args += std::string(" --format ") + c.format;
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << args << "\n" << r.err;
    if (!c.magic) {
      EXPECT_FALSE(fs::exists(file)) << c.file;
      // The message must mention the extension, so a refusal for some other reason does not pass.
      EXPECT_NE(r.err.find("extension"), std::string::npos) << r.err;
      continue;
    }
    const std::string magic(c.magic);
    // If the file was never written, ReadFile gives an empty string and this comparison fails.
    EXPECT_EQ(ReadFile(file).substr(0, magic.size()), magic) << c.file;
  }
}

// "-" is standard output, in any format; no file of that name appears.
TEST_F(CliExportTest, DashWritesTheChartToStandardOutput) {
  struct Case {
    const char* format;
    const char* magic;
  };
  for (const Case& c : {Case{nullptr, "\x89PNG"}, Case{"svg", "<?xml"}, Case{"pdf", "%PDF"},
                        Case{"jpg", "\xFF\xD8\xFF"}}) {
    std::string args = "chart 2 --name star --width 320 --height 200 --out -";
    if (c.format) args += std::string(" --format ") + c.format;
    // Run is not used because it cannot change the working directory. The program is started
    // inside m_out, so a file wrongly created under the name "-" would land where FilesIn counts
    // it.
    args += " --settings '" + (m_dir / "CLI.INI").string() + "' --data-dir '" + m_data.string() + "'";
    const RunResult r =
        RunProgram("tools/zelkova-cli", args, (m_dir / "stderr.txt").string(),
                   "cd '" + m_out.string() + "' &&");
    ASSERT_EQ(r.status, 0) << args << "\n" << r.err;
    const std::string magic(c.magic);
    EXPECT_EQ(r.out.substr(0, magic.size()), magic) << args;
    if (!c.format) {
      EXPECT_EQ(Be32(r.out, 16), 320u);  // the PNG's width
    } else if (std::string(c.format) == "svg") {
      EXPECT_NE(r.out.find("width=\"320px\""), std::string::npos);
    }
    EXPECT_EQ(FilesIn(m_out), 0u) << args;
  }
}

TEST_F(CliExportTest, CsvAndJsonRoundTripToTheTextOutput) {
  const std::string outputs[][2] = {{"", "star.txt"}, {" --format csv", "star.csv"},
                                    {" --format json", "star.json"}};
  for (const auto& [option, file] : outputs) {
    RunResult r = Run("pedigree 2 --name star" + option);
    ASSERT_EQ(r.status, 0) << option << r.err;
    WriteFile(m_out / file, r.out);
  }
  const std::string command = "python3 '" ZELKOVA_SOURCE_DIR "/tests/cli/roundtrip.py' '" +
                              (m_out / "star.txt").string() + "' '" +
                              (m_out / "star.csv").string() + "' '" +
                              (m_out / "star.json").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  // The odd name is quoted in csv and whole in json; a line break is
  // escaped in both as in the text, so no csv line is split.
  const std::string csv = ReadFile(m_out / "star.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "index,generation,side,name,year,position,group\r\n");
  EXPECT_NE(csv.find(",\"Sea, \"\"high\"\" 号\",1995,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",Line\\nbreak,2000,"), std::string::npos) << csv;
  const Json json = Json::parse(ReadFile(m_out / "star.json"));
  EXPECT_EQ(json["ancestors"][0]["name"], "Sea, \"high\" 号");
  EXPECT_EQ(json["ancestors"][0]["year"], 1995);
  EXPECT_EQ(json["ancestors"][1]["name"], "Line\\nbreak");
  EXPECT_EQ(json["category"], "runner");
}

// Each ancestor's "line": the nearest line sire up its male line, of
// --line-sire or else of the settings' list; null where none is.
// star: 1 sea (by tab sire), 2 line break (by sea), 3 tab sire, 5 sea.
TEST_F(CliExportTest, JsonLineOfEachAncestor) {
  auto lines = [&](const std::string& options) {
    RunResult r = Run("pedigree runner --name star --generations 3 --format json" + options);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<Json> byIndex(15);
    const Json object = Json::parse(r.out);
    for (const Json& a : object["ancestors"]) byIndex[a["index"].get<size_t>()] = a["line"];
    return byIndex;
  };
  const Json tab = m_nTabSire, odd = m_nOdd;
  std::vector<Json> got = lines(" --line-sire " + std::to_string(m_nTabSire));
  EXPECT_EQ(got[1], tab);
  EXPECT_EQ(got[2], tab);  // a dam: her sire's line
  EXPECT_EQ(got[3], tab);
  EXPECT_EQ(got[4], Json(nullptr));  // unknown
  // The nearer of two: sea heads its own line below tab sire's.
  got = lines(" --line-sire " + std::to_string(m_nTabSire) + " --line-sire " + std::to_string(m_nOdd));
  EXPECT_EQ(got[1], odd);
  EXPECT_EQ(got[2], odd);
  EXPECT_EQ(got[3], tab);
  // The settings' list, when no --line-sire is given; none gives null.
  EXPECT_EQ(lines("")[1], Json(nullptr));
  WriteFile(m_dir / "CLI.INI", "[Sire Lines]\r\nCount=1\r\nLine1=" + std::to_string(m_nOdd) +
                                   ",F4C2C2,Sea\r\n");
  got = lines("");
  EXPECT_EQ(got[1], odd);
  EXPECT_EQ(got[3], Json(nullptr));
  for (const char* bad : {"84", "x", "-83"}) {
    RunResult r = Run(std::string("pedigree runner --name star --format json --line-sire ") + bad);
    EXPECT_EQ(r.status, 2) << bad;
  }
}

TEST_F(CliExportTest, TextOutputEscapesNamesSoNoLineSplits) {
  RunResult r = Run("pedigree 2 --name star --generations 3");
  ASSERT_EQ(r.status, 0) << r.err;
  // Indexes 0..14, "history" and its one entry: every line has its fields.
  std::istringstream lines(r.out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) ++count;
  EXPECT_EQ(count, 15 + 1 + 1) << r.out;
  EXPECT_NE(r.out.find("\tLine\\nbreak\t2000\t"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\tTab\\tsire\t1980\t"), std::string::npos) << r.out;
  r = Run("crosses 2 --name star");
  ASSERT_EQ(r.status, 0) << r.err;
  // The (escaped) name, a TAB and its figures; then its sides, exact share
  // and whose cross it is.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "Sea, \"high\" 号           \t1995: 75.00%:1X2\t1S×2D\t75.00%\t-");
  // The column is cut to its 25 bytes first, then escaped: the escape
  // makes it wider, and no escape is cut.
  EXPECT_NE(r.out.find("\nTab\\tsire                 \t1980: 37.50%:2X3\t2S×3D\t37.50%\t-\n"),
            std::string::npos)
      << r.out;
}

TEST_F(CliExportTest, CrossesCsvAndShiftJis) {
  RunResult r = Run("crosses 2 --name star --format csv");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
            "name,year,share,pattern,male,sire_side,dam_side,exact_share,inherited_from\r\n");
  EXPECT_NE(r.out.find("\r\n\"Sea, \"\"high\"\" 号\",1995,"), std::string::npos) << r.out;
  r = Run("crosses 2 --name star --format csv --sjis");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(Utf8ToSjis("\"Sea, \"\"high\"\" 号\",1995,")), std::string::npos);
  EXPECT_EQ(Run("crosses 2 --name star --format json --sjis").status, 2);
  EXPECT_EQ(Run("crosses 2 --name star --format yaml").status, 2);
}

}  // namespace
}  // namespace zelkova::testing

namespace zelkova::testing {
namespace {

// The exit status of tests/cli/roundtrip.py with `mode` over two files.
int RoundTrip(const std::string& mode, const fs::path& text, const fs::path& json) {
  // The macro must be a string literal, as it is joined to its neighbours at compile time.
  const std::string command = "python3 '" ZELKOVA_SOURCE_DIR "/tests/cli/roundtrip.py' " + mode +
                              " '" + text.string() + "' '" + json.string() + "'";
  const int raw = std::system(command.c_str());
  // The exact status is kept because callers tell 1, a difference found, from other failures.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The json object without its "coefficient" field.
Json WithoutCoefficient(const std::string& json) {
  Json object = Json::parse(json);
  object.erase("coefficient");
  return object;
}

// The POSITION field of ancestor `index` in the text output of 'pedigree'.
std::string Position(const std::string& pedigreeText, int index) {
  std::istringstream lines(pedigreeText);
  std::string line;
  for (int i = 0; i <= index; ++i)
    if (!std::getline(lines, line)) return std::string();
  // POSITION is the last field but one: drop the last field, then take what follows the last TAB
  // left. "1\tA\t1995\t7\t0" gives "7".
  const std::string head = line.substr(0, line.rfind('\t'));
  return head.substr(head.rfind('\t') + 1);
}

// "mating --sire-pos S --dam-pos D" for the sire and dam (indexes 1 and 2)
// of the pedigree printed.
std::string StarsParents(const std::string& pedigreeText) {
  return "mating --sire-pos " + Position(pedigreeText, 1) + " --dam-pos " +
         Position(pedigreeText, 2);
}

TEST_F(CliExportTest, CrossesJsonCarriesTheCoefficientOfTheTextLine) {
  for (const char* generations : {"5", "6"}) {
    SCOPED_TRACE(generations);
    const std::string crosses = std::string("crosses 2 --name star --generations ") + generations;
    const RunResult text = Run(crosses + " --coefficient");
    const RunResult json = Run(crosses + " --coefficient --format json");
    const RunResult plainText = Run(crosses);
    const RunResult plainJson = Run(crosses + " --format json");
    for (const RunResult* r : {&text, &json, &plainText, &plainJson})
      ASSERT_EQ(r->status, 0) << r->err;
    WriteFile(m_out / "with.txt", text.out);
    WriteFile(m_out / "with.json", json.out);
    WriteFile(m_out / "plain.txt", plainText.out);
    WriteFile(m_out / "plain.json", plainJson.out);
    // Parsed back: the same crosses, and the field equal to the text line.
    EXPECT_NE(text.out.find("\ncoefficient "), std::string::npos) << text.out;
    EXPECT_EQ(RoundTrip("--crosses", m_out / "with.txt", m_out / "with.json"), 0);
    EXPECT_EQ(RoundTrip("--crosses", m_out / "plain.txt", m_out / "plain.json"), 0);
    // A coefficient on one side only is a difference.
    EXPECT_EQ(RoundTrip("--crosses", m_out / "with.txt", m_out / "plain.json"), 1);
    EXPECT_EQ(RoundTrip("--crosses", m_out / "plain.txt", m_out / "with.json"), 1);
    // Without the option the object has no such field; with it, nothing
    // else of the object changes.
    EXPECT_EQ(plainJson.out.find("coefficient"), std::string::npos) << plainJson.out;
    const Json object = Json::parse(json.out);
    EXPECT_EQ(std::prev(object.end()).key(), "coefficient") << "the field comes last";
    EXPECT_EQ(object["coefficient"]["generations"], std::stoi(generations)) << json.out;
    EXPECT_EQ(WithoutCoefficient(json.out), Json::parse(plainJson.out));
  }
}

TEST_F(CliExportTest, JsonAndCsvListTheMaleCrossesFirstAsTheTextDoes) {
  // A foal of two half-siblings out of one mare (2X2, 50%) whose sires are
  // by one stallion (3X3, 25%): the female cross has the larger share.
  build::CDatabaseBuilder db;
  // "top" sires both s1 and d1, which sire the foal's parents, while "mare" is the dam of both
  // parents. That puts top at 3X3 and mare at 2X2.
  db.AddHorse(0, "top", 1970);
  db.AddHorse(1, "mare", 1975);
  db.AddHorse(0, "s1", 1980, "top");
  db.AddHorse(0, "d1", 1980, "top");
  db.AddHorse(0, "sire", 1990, "s1", "mare");
  db.AddHorse(1, "dam", 1990, "d1", "mare");
  db.AddHorse(2, "foal", 2000, "sire", "dam");
  std::string error;
  ASSERT_TRUE(db.Write(m_out.string(), &error)) << error;
  // Run always reads m_data, so this variant points at the database just written to m_out.
  const auto run = [this](const std::string& arguments) {
    return RunCli(arguments + " --settings '" + (m_dir / "CLI.INI").string() + "' --data-dir '" +
                      m_out.string() + "'",
                  (m_dir / "stderr.txt").string());
  };
  // Two generations are enough to read the positions of the sire and dam, which the mating command
  // below needs.
  const RunResult pedigree = run("pedigree 2 --name foal --generations 2");
  ASSERT_EQ(pedigree.status, 0) << pedigree.err;
  const std::string runs[][2] = {{"crosses 2 --name foal --coefficient", "--crosses"},
                                 {StarsParents(pedigree.out) + " --coefficient", "--mating"}};
  for (const auto& [command, mode] : runs) {
    const RunResult text = run(command);
    const RunResult json = run(command + " --format json");
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(text.out.find("\nMare(f) "), std::string::npos) << text.out;
    // Saved in m_dir because m_out serves as the data directory here.
    WriteFile(m_dir / "order.txt", text.out);
    WriteFile(m_dir / "order.json", json.out);
    EXPECT_EQ(RoundTrip(mode, m_dir / "order.txt", m_dir / "order.json"), 0) << command;
  }
  const RunResult csv = run("crosses 2 --name foal --format csv");
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_LT(csv.out.find("\r\nTop,1970,"), csv.out.find("\r\nMare,1975,")) << csv.out;
  // Needed beside the order check: if the mare's row were missing, find would return npos, the
  // largest value, and the comparison above would still pass.
  EXPECT_NE(csv.out.find("\r\nMare,1975,"), std::string::npos) << csv.out;
}

TEST_F(CliExportTest, CsvRefusesTheCoefficientAndMatingRefusesCsv) {
  RunResult r = Run("crosses 2 --name star --format csv --coefficient");
  EXPECT_EQ(r.status, 2);
  // Nothing on standard output shows that the refusal came before any row was printed.
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_NE(r.err.find("csv"), std::string::npos) << r.err;
  r = Run("pedigree 2 --name star --generations 2");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string pair = StarsParents(r.out);
  for (const std::string& args :
       {pair + " --format csv", pair + " --format csv --sjis", pair + " --format json --sjis",
        pair + " --format yaml"}) {
    r = Run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_FALSE(r.err.empty()) << args;
  }
  // The same pair without options succeeds, so the refusals above come from the format options and
  // not from the positions.
  EXPECT_EQ(Run(pair).status, 0);
}

TEST_F(CliExportTest, MatingJsonEqualsItsTextOutput) {
  // The planned foal of the star's sire and dam is the star without its
  // record: the same ancestors, crosses and coefficient.
  RunResult r = Run("pedigree 2 --name star --generations 2");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string pair = StarsParents(r.out);
  const std::string positions[3] = {"", Position(r.out, 1), Position(r.out, 2)};
  for (const char* generations : {"3", "5", "7"}) {
    SCOPED_TRACE(generations);
    for (const std::string coefficient : {"", " --coefficient"}) {
      const std::string mating = pair + " --generations " + generations + coefficient;
      const RunResult text = Run(mating);
      const RunResult json = Run(mating + " --format json");
      const RunResult star =
          Run(std::string("pedigree 2 --name star --format json --generations ") + generations);
      for (const RunResult* each : {&text, &json, &star}) ASSERT_EQ(each->status, 0) << each->err;
      WriteFile(m_out / "mating.txt", text.out);
      WriteFile(m_out / "mating.json", json.out);
      EXPECT_EQ(RoundTrip("--mating", m_out / "mating.txt", m_out / "mating.json"), 0)
          << text.out << json.out;
      // The foal's own line: no year, no record position.
      EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
                "0\tSea, \"high\" 号×Line\\nbreak\t0\t0\t0");
      const Json foal = Json::parse(json.out);
      const Json starObject = Json::parse(star.out);
      EXPECT_EQ(foal["year"], nullptr);
      EXPECT_EQ(foal["category"], nullptr);
      EXPECT_EQ(foal["position"], 0);
      EXPECT_EQ(foal["planned"], true);
      const Json& entry = foal["history"][0];
      EXPECT_EQ(entry["category"], "planned");
      EXPECT_EQ(entry["position"], std::stoul(positions[1]));
      EXPECT_EQ(entry["dam_position"], std::stoul(positions[2]));
      EXPECT_EQ(foal.contains("coefficient"), !coefficient.empty());
      // The ancestors and crosses are the star's.
      EXPECT_EQ(foal["ancestors"], starObject["ancestors"]);
      EXPECT_EQ(foal["crosses"], starObject["crosses"]);
      EXPECT_FALSE(foal["ancestors"].empty());
    }
  }
}

}  // namespace
}  // namespace zelkova::testing

namespace zelkova::testing {
namespace {

TEST_F(CliExportTest, FormatWordsAreTakenInAnyLetterCase) {
  // The lower-case run is the reference; the other spellings must give the same bytes, not just
  // succeed.
  const RunResult lower = Run("pedigree runner --name star --format csv");
  ASSERT_EQ(lower.status, 0) << lower.err;
  for (const char* command : {"pedigree RUNNER --name star --format CSV",
                              "pedigree Runner --name star --format Csv"}) {
    const RunResult r = Run(command);
    EXPECT_EQ(r.status, 0) << command << ": " << r.err;
    EXPECT_EQ(r.out, lower.out) << command;
  }
  // The extension must agree with --format, in any letter case of either.
  const fs::path png = m_out / "upper.PNG";
  const RunResult chart = Run("chart 2 --name star --format Png --out '" + png.string() + "'");
  ASSERT_EQ(chart.status, 0) << chart.err;
  EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
}

TEST_F(CliExportTest, APlannedFoalsNameCutToItsFieldIsMarked) {
  // Two full 25-byte names: the foal's "SIRE×DAM" is cut to 28 bytes.
  build::CDatabaseBuilder db;
  db.AddHorse(0, "abcdefghijklmnopqrstuvwxy", 1990);
  db.AddHorse(1, "zyxwvutsrqponmlkjihgfedcb", 1991);
  std::string error;
  ASSERT_TRUE(db.Write(m_out.string(), &error)) << error;
  const std::string mating = "mating --sire abcdefghijklmnopqrstuvwxy "
                             "--dam zyxwvutsrqponmlkjihgfedcb --generations 2 --settings '" +
                             (m_dir / "CLI.INI").string() + "' --data-dir '" + m_out.string() +
                             "'";
  const RunResult text = RunCli(mating, (m_dir / "stderr.txt").string());
  const RunResult json = RunCli(mating + " --format json", (m_dir / "stderr.txt").string());
  ASSERT_EQ(text.status, 0) << text.err;
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "0\tAbcdefghijklmnopqrstuvwxy×Z…\t0\t0\t0");
  EXPECT_NE(text.out.find("\tplanned\t83/83\tAbcdefghijklmnopqrstuvwxy×Z…\n"), std::string::npos)
      << text.out;
  const Json foal = Json::parse(json.out);
  EXPECT_EQ(foal["name"], "Abcdefghijklmnopqrstuvwxy×Z…") << json.out;
  EXPECT_EQ(foal["planned"], true);
  EXPECT_EQ(foal["name_cut"], true);
  WriteFile(m_out / "cut.txt", text.out);
  WriteFile(m_out / "cut.json", json.out);
  EXPECT_EQ(RoundTrip("--mating", m_out / "cut.txt", m_out / "cut.json"), 0);
  // A name that fits is not marked; a horse of the database has no such field.
  RunResult r = Run("pedigree 2 --name star --generations 2");
  ASSERT_EQ(r.status, 0) << r.err;
  const RunResult whole = Run(StarsParents(r.out) + " --format json");
  EXPECT_EQ(Json::parse(whole.out)["name_cut"], false) << whole.out;
  EXPECT_EQ(Run("pedigree 2 --name star --format json").out.find("name_cut"), std::string::npos);
}

}  // namespace
}  // namespace zelkova::testing
