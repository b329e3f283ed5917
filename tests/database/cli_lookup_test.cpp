// zelkova-cli find and pedigree, run as the built program over a small
// database.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run_cli.h"
#include "db_test_support.h"

namespace zelkova {
namespace {

using zelkova::testing::RunResult;

// Starts the built command-line program as a separate process and compares its output, error text
// and exit status with what the database holds. SetUp must write the database and the settings
// file first, since the program sees only files. Run adds both --settings and --data-dir, so tests
// that need the directory from elsewhere, or a settings file that does not exist, call RunCli or
// RunProgram themselves. Expected positions of horses come from Pos, which asks the builder that
// wrote the files.
class CliLookupTest : public test::DocTest {
 protected:
  // The stallions share the beginning "se", so one typed prefix can meet several names. The
  // in-training horse has its sire in category 0 and its dam in category 1, which takes its
  // pedigree through all three record files.
  void SetUp() override {
    DocTest::SetUp();
    m_builder.AddHorse(0, "sea bird", 1990, "old sire", "");
    m_builder.AddHorse(0, "seab", 1991);
    m_builder.AddHorse(0, "se", 1992);
    m_builder.AddHorse(0, "old sire", 1970);
    m_builder.AddHorse(2, "\xB6\xDE\xD8", 2020, "sea bird", "mare");  // ｶﾞﾘ
    m_builder.AddHorse(1, "mare", 2010);
    WriteDatabase();
    // The settings name another directory; --data-dir overrides it.
    std::ofstream(m_strRoot + "/ZELKOVA.INI") << "[Environ.]\r\nDir=/elsewhere\r\n";
  }

  RunResult Run(const std::string& arguments, const std::string& dataDir = "") {
    return zelkova::testing::RunCli(arguments + " --settings '" + m_strRoot +
                                        "/ZELKOVA.INI' --data-dir '" +
                                        (dataDir.empty() ? m_strData : dataDir) + "'",
                                    m_strRoot + "/stderr.txt");
  }
};

TEST_F(CliLookupTest, FindListsSortedCandidatesAndTheExactMatch) {
  // "se" is met first walking forwards: found at once, nothing listed.
  RunResult r = Run("find stallion se");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "exact: " + std::to_string(Pos(0, "se")) + "\n");
  r = Run("find 0 sea");
  EXPECT_EQ(r.status, 0) << r.err;
  // Without an exact match, listed candidates still give status 0. "sea bird" precedes "seab"
  // because a space sorts below "b".
  EXPECT_EQ(r.out, std::to_string(Pos(0, "sea bird")) + "\tSea Bird\n" +
                       std::to_string(Pos(0, "seab")) + "\tSeab\nexact: none\n");
}

// A list longer than one output block, walked backwards ("sz": from "n"
// on): every line once, whole, in the order of the name dialog's list.
class CliFindOrderTest : public test::DocTest {};

TEST_F(CliFindOrderTest, LongListPrintedWholeInByteOrder) {
  std::vector<std::string> names;
  for (int i = 0; i < 6000; ++i) {
    char name[16];
    // Names are added from sz05999 down to sz00000, the reverse of the expected output, so file
    // order cannot pass for sorted order.
    std::snprintf(name, sizeof name, "sz%05d", 5999 - i);
    names.push_back(name);
    m_builder.AddHorse(0, name, 2000);
  }
  WriteDatabase();
  const RunResult r = zelkova::testing::RunCli(
      "find 0 sz --settings '" + m_strRoot + "/ZELKOVA.INI' --data-dir '" + m_strData + "'",
      m_strRoot + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  // Most lines take 15 bytes (six-digit position, tab, seven-character name, newline), so 6000
  // lines come to about 88,000 bytes, above the 65,536 asked for here.
  ASSERT_GT(r.out.size(), 64u * 1024);
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> shown;
  while (std::getline(lines, line)) shown.push_back(line.substr(line.find('\t') + 1));
  ASSERT_EQ(shown.size(), names.size() + 1);
  // This line has no tab: find gives npos, and npos + 1 wraps to 0, so the whole line was kept.
  EXPECT_EQ(shown.back(), "exact: none");
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "Sz%05zu", i);
    ASSERT_EQ(shown[i], expected) << i;
  }
}

TEST_F(CliLookupTest, FindPrintsUtf8OrRawShiftJis) {
  const std::string pos = std::to_string(Pos(2, "\xB6\xDE\xD8"));
  RunResult r = Run("find training ｶ");
  EXPECT_EQ(r.out, pos + "\tｶﾞﾘ\nexact: none\n");
  // --sjis changes the output only; the name is still typed in UTF-8.
  r = Run("find 2 ｶ --sjis");
  EXPECT_EQ(r.out, pos + "\t\xB6\xDE\xD8\nexact: none\n");
}

// Two generations give 2^3 - 1 = 7 entries, then the "history" heading and one history line. The
// sire of entry i is entry 2i + 1 and the dam 2i + 2, so Sea Bird is 1, Mare is 2 and Sea Bird's
// own sire is 3.
TEST_F(CliLookupTest, PedigreePrintsEveryIndexAndTheHistory) {
  RunResult r = Run("pedigree 2 --name ｶﾞﾘ --generations 2");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  ASSERT_EQ(all.size(), 7u + 2u);
  EXPECT_EQ(all[0], "0\tｶﾞﾘ\t2020\t" + std::to_string(Pos(2, "\xB6\xDE\xD8")) + "\t0");
  EXPECT_EQ(all[1], "1\tSea Bird\t1990\t" + std::to_string(Pos(0, "sea bird")) + "\t0");
  EXPECT_EQ(all[2], "2\tMare\t2010\t" + std::to_string(Pos(1, "mare")) + "\t0");
  EXPECT_EQ(all[3], "3\tOld Sire\t1970\t" + std::to_string(Pos(0, "old sire")) + "\t0");
  EXPECT_EQ(all[7], "history");
  EXPECT_EQ(all[8], "1\ttraining\t" + std::to_string(Pos(2, "\xB6\xDE\xD8")) + "\tｶﾞﾘ");

  r = Run("pedigree 0 --pos " + std::to_string(Pos(0, "sea bird")));
  EXPECT_EQ(r.status, 0) << r.err;
  // Index 62 is the last of 63. The newline and tab around it keep it from matching inside a
  // position or another number.
  EXPECT_NE(r.out.find("\n62\t"), std::string::npos);  // five generations: 63 entries
}

// Status 2 marks a command line that cannot be used as given, status 1 a well-formed request that
// finds nothing. Both must leave a message on the error stream.
TEST_F(CliLookupTest, FailuresGiveMessagesAndExitStatus) {
  const struct {
    const char* arguments;
    int status;
  } cases[] = {
      {"pedigree 0 --name nobody", 1},
      {"pedigree 0 --pos 830000", 1},         // past the end
      {"pedigree 0 --pos 84", 2},             // not a record position
      {"pedigree 0", 2},                      // no horse given
      {"pedigree 0 --pos 0 --name se", 2},    // both given
      {"pedigree 0 --pos 0 --generations 13", 2},
      {"pedigree 5 --pos 0", 2},
      {"find 0", 2},
      {"find 0 se --bogus", 2},
      {"find 0 zzz", 1},
  };
  for (const auto& c : cases) {
    RunResult r = Run(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_FALSE(r.err.empty()) << c.arguments;
  }
}

// --pos: record 1 (position 0) is no horse's; a number that is no multiple
// of 83 is said so, and a multiple of 83 past the end of the file (or past
// what 32 bits hold) is named as a position without a record.
TEST_F(CliLookupTest, PositionsOutsideTheFileAreNamedRight) {
  // 4294967219 is 83 * 51746593, the largest multiple of 83 that fits 32 bits; 4294967295 fits too
  // but is no multiple. The longer numbers must be judged without wrapping, even the one too big
  // for 64 bits, and are repeated in the message without leading zeros.
  const struct {
    const char* pos;
    int status;
    const char* said;
  } cases[] = {
      {"0", 2, "--pos: 0 is the position of record 1, which stands for the unknown parents"},
      {"000", 2, "--pos: 0 is the position of record 1"},
      {"84", 2, "--pos: '84' is not a record position (a multiple of 83)"},
      {"4294967295", 2, "--pos: '4294967295' is not a record position"},
      {"830000", 1, "there is no record at position 830000 of NEWB0.PRO"},
      {"4294967219", 1, "there is no record at position 4294967219 of NEWB0.PRO"},
      {"8300000000", 1, "there is no record at position 8300000000 of NEWB0.PRO"},
      {"0008300000000", 1, "there is no record at position 8300000000 of NEWB0.PRO"},
      {"83000000000000000000000000000", 1,
       "there is no record at position 83000000000000000000000000000 of NEWB0.PRO"},
      {"-83", 2, "--pos: '-83' is not a record position"},
  };
  for (const auto& c : cases) {
    const RunResult r = Run(std::string("pedigree 0 --pos ") + c.pos);
    EXPECT_EQ(r.status, c.status) << c.pos << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.pos;
    // rfind with start 0 can match only at the beginning, so this is a prefix test and a case may
    // give just the first part of its message.
    EXPECT_EQ(r.err.rfind(std::string("zelkova-cli: ") + c.said, 0), 0u) << c.pos << ": " << r.err;
  }
}

TEST_F(CliLookupTest, WrongDirectoryIsReportedWithThePathTriedAndHowToGiveAnother) {
  const std::string ini = m_strRoot + "/ZELKOVA.INI";
  RunResult r = Run("find 0 se", m_strRoot + "/nowhere");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("'" + m_strRoot + "/nowhere' cannot be used (given by --data-dir)"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("give another with --data-dir DIR, or as Dir= under [Environ.] in " + ini),
            std::string::npos)
      << r.err;
  // The window's menu instruction is not the tools' way.
  EXPECT_EQ(r.err.find("[ﾌｧｲﾙ(F)]"), std::string::npos) << r.err;

  // From the settings file: its Dir= names /elsewhere.
  r = zelkova::testing::RunCli("pedigree 0 --pos 83 --settings '" + ini + "'",
                               m_strRoot + "/stderr.txt");
  EXPECT_EQ(r.status, 1);
  // Without --data-dir the directory comes from the settings file, and the message must name that
  // source instead of the option.
  EXPECT_NE(r.err.find("'/elsewhere' cannot be used (the Dir= setting of " + ini + ")"),
            std::string::npos)
      << r.err;
  // No setting at all.
  r = zelkova::testing::RunCli("find 0 se --settings '" + m_strRoot + "/none.ini'",
                               m_strRoot + "/stderr.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no data directory (the database files) is set"), std::string::npos)
      << r.err;
}

// The settings path lies two directories deep in a tree that does not exist, so creating either
// the file or just its parents would show. Commands that find nothing are included, because the
// failing paths must not write settings either.
TEST_F(CliLookupTest, ReadingCommandsLeaveNoSettingsFileBehind) {
  const std::string dir = m_strRoot + "/config/zelkova";
  const std::string ini = dir + "/ZELKOVA.INI";
  const std::string pos = std::to_string(Pos(0, "se"));
  for (const std::string& command : std::vector<std::string>{"find 0 se", "pedigree 0 --pos " + pos, "crosses 0 --pos " + pos, "find 0 nothing",
        "results 0 --pos " + pos, "pedigree 0 --name nobody"}) {
    zelkova::testing::RunCli(command + " --settings '" + ini + "' --data-dir '" + m_strData + "'",
                             m_strRoot + "/stderr.txt");
    EXPECT_FALSE(std::filesystem::exists(ini)) << command;
    EXPECT_FALSE(std::filesystem::exists(m_strRoot + "/config")) << command;
  }
  // Nor under XDG_CONFIG_HOME when no --settings is given.
  zelkova::testing::RunProgram("tools/zelkova-cli", "find 0 se --data-dir '" + m_strData + "'",
                               m_strRoot + "/stderr.txt",
                               "XDG_CONFIG_HOME='" + m_strRoot + "/config'");
  EXPECT_FALSE(std::filesystem::exists(m_strRoot + "/config"));
}

// The directory given by --data-dir holds for that run only: the file keeps its own Dir= and never
// receives the override.
TEST_F(CliLookupTest, DirectoryOverrideLeavesTheSettingsFile) {
  Run("find 0 se");
  std::ifstream in(m_strRoot + "/ZELKOVA.INI");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Dir=/elsewhere"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find(m_strData), std::string::npos) << text.str();
}

}  // namespace
}  // namespace zelkova
