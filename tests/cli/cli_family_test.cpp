// zelkova-cli offspring, siblings and family, run as the built program over
// a small database whose names hold a comma, quotes, a double-byte
// character, a tab and a line break: the three formats read back by
// tests/cli/roundtrip.py (the csv with python's csv module), and the
// refusals.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "dbbuild/db_builder.h"
#include "dbbuild/race_files.h"
#include "platform/codec.h"
#include "support/run_cli.h"

namespace zelkova::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary tree: SetUp builds the database and the race files in it, the
// helpers run the program against it, and TearDown deletes it. Expected counts and positions in
// the tests follow from the horses added in SetUp, so a change there means working them out again.
class CliFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "cli_family_XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the string's writable buffer,
    // and m_dir may only be taken from pattern afterwards. If it fails, m_dir stays empty and
    // TearDown has nothing to remove.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    for (const char* sub : {"data", "seiseki", "g1", "out"}) fs::create_directory(m_dir / sub);
    const std::string odd = Utf8ToSjis("sea, \"high\" 号");
    // The first argument files a horse as stallion (0), broodmare (1) or runner (2); the last two
    // name sire and dam. The female line runs from root to "line\nbreak", then to daughter, tab
    // foal, star and half, and through daughter to grand: six descendants in three generations.
    build::CDatabaseBuilder db;
    db.AddHorse(0, odd, 1995);
    db.AddHorse(0, "plain", 1996);
    db.AddHorse(1, "root", 1990);
    db.AddHorse(1, "line\nbreak", 2000, odd, "root");
    db.AddHorse(1, "daughter", 2008, "plain", "line\nbreak");
    db.AddHorse(2, "tab\tfoal", 2020, odd, "line\nbreak");
    db.AddHorse(2, "star", 2021, odd, "line\nbreak");
    db.AddHorse(2, "half", 2021, "plain", "line\nbreak");
    db.AddHorse(2, "grand", 2022, odd, "daughter");
    std::string error;
    ASSERT_TRUE(db.Write((m_dir / "data").string(), &error)) << error;
    // Star is the only horse given a race record, which is why the lists that include it count one
    // starter and one winner. Its graded entry carries the same 'J' and "A1" as the Derby written
    // below.
    build::RaceRecordInput star;
    star.name = "star";
    star.careerStarts = 6;
    star.careerWins = 2;
    star.graded = {{'J', "A1", '1'}};
    build::CRaceRecordWriter writer;
    ASSERT_TRUE(writer.Add(star, &error)) << error;
    ASSERT_TRUE(writer.Write((m_dir / "seiseki").string(), &error)) << error;
    ASSERT_TRUE(build::WriteGradedRaceFiles((m_dir / "g1").string(),
                                            {{'J', "Derby", "2400T", 1, "A1"}}, &error))
        << error;
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  // The arguments are pasted in as they stand, so a name holding spaces, quotes or a line break
  // must come already in single quotes. Every directory is passed explicitly; a test that needs
  // one left out or changed has to call RunCli itself.
  RunResult Run(const std::string& arguments) {
    return RunCli(arguments + " --settings '" + (m_dir / "CLI.INI").string() + "' --data-dir '" +
                      (m_dir / "data").string() + "' --seiseki-dir '" +
                      (m_dir / "seiseki").string() + "' --g1-dir '" + (m_dir / "g1").string() +
                      "'",
                  (m_dir / "stderr.txt").string());
  }

  // Runs `command` in the three formats and has roundtrip.py compare them.
  // Returns the text output.
  std::string RoundTrip(const std::string& command, const char* mode) {
    std::string outputs[3];
    const char* formats[3] = {"", " --format csv", " --format json"};
    const char* files[3] = {"list.txt", "list.csv", "list.json"};
    for (int k = 0; k < 3; ++k) {
      const RunResult r = Run(command + formats[k]);
      // The gtest ASSERT macros need a void function, so a failure here is recorded and the loop
      // goes on.
      EXPECT_EQ(r.status, 0) << command << formats[k] << ": " << r.err;
      // The temporary stream closes at the end of the statement, so the file is complete before
      // the script reads it. Binary mode keeps the bytes as the program printed them.
      std::ofstream(m_dir / "out" / files[k], std::ios::binary) << r.out;
      outputs[k] = r.out;
    }
    std::string script = "python3 '" ZELKOVA_SOURCE_DIR "/tests/cli/roundtrip.py' ";
    script += mode;
    for (const char* f : files) script += " '" + (m_dir / "out" / f).string() + "'";
    const int raw = std::system(script.c_str());
    // std::system returns a wait status, not an exit code. Anything but a normal exit becomes -1
    // and so fails the comparison with 0.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0)
        << command << "\n" << outputs[0] << outputs[1] << outputs[2];
    return outputs[0];
  }

  fs::path m_dir;
};

TEST_F(CliFamilyTest, ThreeFormatsOfEachListAgree) {
  // Siblings are counted through the dam: star's are daughter, tab foal and half, and only tab
  // foal also shares the sire, hence "siblings 3 full 1". Grand has star's sire but another dam
  // and is left out. Root has no recorded parents, hence zero.
  const struct {
    const char* command;
    const char* mode;
    const char* countLine;
  } cases[] = {
      {"offspring stallion --name 'sea, \"high\" 号'", "--offspring",
       "offspring 4 starters 1 winners 1\n"},
      {"offspring broodmare --name 'line\nbreak'", "--offspring",
       "offspring 4 starters 1 winners 1\n"},
      {"offspring stallion --name plain", "--offspring", "offspring 2 starters 0 winners 0\n"},
      {"siblings runner --name star", "--siblings", "siblings 3 full 1\n"},
      {"siblings broodmare --name root", "--siblings", "siblings 0 full 0\n"},
      {"family broodmare --name root", "--family", "family 6 generations 3\n"},
      {"family broodmare --name root --depth 1", "--family", "family 1 generations 1\n"},
  };
  for (const auto& c : cases) {
    const std::string text = RoundTrip(c.command, c.mode);
    // Without this check a shorter output would make the subtraction below wrap round, and substr
    // would throw.
    ASSERT_GE(text.size(), std::strlen(c.countLine)) << c.command;
    EXPECT_EQ(text.substr(text.size() - std::strlen(c.countLine)), c.countLine) << c.command;
  }
}

TEST_F(CliFamilyTest, LinesCarryTheOtherParentAndTheFigures) {
  const RunResult r = Run("offspring broodmare --name 'line\nbreak'");
  ASSERT_EQ(r.status, 0) << r.err;
  // The fields are name, year, the other parent with its position, then starts, wins and graded
  // wins. The tab inside the name is printed as a backslash and a t, so it can't be taken for a
  // field separator. A dash means no race record, which differs from a zero.
  EXPECT_NE(r.out.find("\tTab\\tfoal\t2020\tSea, \"high\" 号\t83\t-\t-\t-\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\tStar\t2021\tSea, \"high\" 号\t83\t6\t2\t1\n"), std::string::npos)
      << r.out;
  // A race-record file missing for some names is said on standard error.
  EXPECT_NE(r.err.find("D.DAS"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("race-record directory"), std::string::npos) << r.err;
  const RunResult json = Run("siblings runner --name star --format json");
  ASSERT_EQ(json.status, 0) << json.err;
  // The name escaped as in the text; no race record: no figures.
  const nlohmann::json siblings = nlohmann::json::parse(json.out)["siblings"];
  const auto tab = std::find_if(siblings.begin(), siblings.end(),
                                [](const nlohmann::json& h) { return h["name"] == "Tab\\tfoal"; });
  // Must stop the test here, since the lines below dereference the iterator.
  ASSERT_NE(tab, siblings.end()) << json.out;
  EXPECT_EQ((*tab)["year"], 2020);
  for (const char* figure : {"starts", "wins", "graded_wins"}) EXPECT_EQ((*tab)[figure], nullptr);
  EXPECT_EQ((*tab)["full"], true);
}

TEST_F(CliFamilyTest, RefusalsAndFailures) {
  // Status 2 goes with a request refused for its form, status 1 with a well-formed one that finds
  // nothing. Position 12 is no multiple of 83; 8300 is 100 times 83 and passes that check, but
  // only two stallions exist.
  const struct {
    const char* arguments;
    int status;
    const char* said;
  } cases[] = {
      {"offspring runner --name star", 2, "no offspring"},
      {"family stallion --name plain", 2, "broodmare"},
      {"family broodmare --name root --depth 5", 2, "--depth"},
      {"offspring stallion --name plain --format json --sjis", 2, "json"},
      {"offspring stallion --pos 12", 2, "multiple of 83"},
      {"offspring stallion --pos 8300", 1, "no record at position 8300 of NEWB0.PRO"},
      {"siblings runner --name nobody", 1, "no horse in training is named 'nobody'"},
  };
  for (const auto& c : cases) {
    const RunResult r = Run(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.arguments << ": " << r.out;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.arguments << ": " << r.err;
  }
  // A data directory without the database files.
  const RunResult r = RunCli("family broodmare --pos 83 --settings '" +
                                 (m_dir / "CLI.INI").string() + "' --data-dir '" +
                                 (m_dir / "g1").string() + "'",
                             (m_dir / "stderr.txt").string());
  // The g1 directory exists but holds only the graded race file, so the failure comes from the
  // absent database and not from a bad path.
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_NE(r.err.find("data directory"), std::string::npos) << r.err;
}


// A race directory that is not set, or is no directory, is said in one
// line; the list is printed all the same, without its figures.
TEST_F(CliFamilyTest, OneLineWhenARaceDirectoryCannotBeRead) {
  const std::string settings = (m_dir / "CLI.INI").string();
  // Built without Run, which would always supply --seiseki-dir. SetUp writes no CLI.INI, so the
  // setting gives no directory either.
  const std::string base = "offspring broodmare --name 'line\nbreak' --settings '" + settings +
                           "' --data-dir '" + (m_dir / "data").string() + "' --g1-dir '" +
                           (m_dir / "g1").string() + "'";
  const struct {
    std::string option;
    std::string line;
  } cases[] = {
      {"", "zelkova-cli: no race-record directory is set (the SeisekiDir= setting of " +
               settings + "): the race figures are not shown; give one with --seiseki-dir DIR\n"},
      {" --seiseki-dir '" + (m_dir / "nowhere").string() + "'",
       "zelkova-cli: the race-record directory '" + (m_dir / "nowhere").string() +
           "' is no directory (given by --seiseki-dir): the race figures are not shown\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunCli(base + c.option, (m_dir / "stderr.txt").string());
    EXPECT_EQ(r.status, 0) << c.option << ": " << r.err;
    // Whole-string equality also proves that nothing else is printed on standard error, such as a
    // message for each missing record file.
    EXPECT_EQ(r.err, c.line);
    EXPECT_NE(r.out.find("\tStar\t2021\tSea, \"high\" 号\t83\t-\t-\t-\n"), std::string::npos)
        << r.out;
  }
}
}  // namespace
}  // namespace zelkova::testing
