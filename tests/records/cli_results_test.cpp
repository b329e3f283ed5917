// zelkova-cli results, run as the built program over a small database with
// its race-record and graded-race files.
#include <gtest/gtest.h>

#include <fstream>

#include "support/run_cli.h"
#include "dbbuild/db_builder.h"
#include "dbbuild/race_files.h"
#include "records_fixture.h"

namespace zelkova::testing {
namespace {

using zelkova::testing::RunResult;

class CliResultsTest : public RecordsTest {
 protected:
  // The base SetUp comes first because it makes m_dir and m_doc, which the paths here are built
  // from. The database gets two horses but only "deep impact" gets a race record, which leaves "no
  // record" for the failure test.
  void SetUp() override {
    RecordsTest::SetUp();
    m_data = m_dir + "/data";
    std::filesystem::create_directory(m_data);
    build::CDatabaseBuilder db;
    db.AddHorse(0, "deep impact", 2002);
    db.AddHorse(0, "no record", 2003);
    std::string error;
    ASSERT_TRUE(db.Write(m_data, &error)) << error;
    // Asked of the builder rather than written as a number, so the --pos test does not depend on
    // where the builder places the horse.
    m_nPos = db.PositionOf(0, "deep impact");

    build::RaceRecordInput horse;
    horse.name = "deep impact";
    horse.careerStarts = 14;
    horse.careerWins = 12;
    horse.ageStarts[0] = 7;
    horse.ageWins[0] = 7;
    // 'J' and "DBY" are the link to the graded-race line written below, which carries the same
    // pair. The '1' is the finish and is printed as 1着.
    horse.graded = {{'J', "DBY", '1'}};
    build::CRaceRecordWriter writer;
    ASSERT_TRUE(writer.Add(horse, &error)) << error;
    ASSERT_TRUE(writer.Write(m_doc->Directories().m_strSeisekiDir, &error)) << error;
    ASSERT_TRUE(build::WriteGradedRaceFiles(m_doc->Directories().m_strG1Dir,
                                            {{'J', "Tokyo Yushun", "2400T", 1, "DBY"}}, &error))
        << error;
  }

  // The race-record directory is a parameter so that a test can point the tool at another one, or
  // at one that does not exist; the other paths stay those of SetUp. Paths are put in single
  // quotes, so a space in the temporary directory does not split an argument.
  RunResult Run(const std::string& arguments, const std::string& seisekiDir) {
    return zelkova::testing::RunCli(arguments + " --settings '" + m_dir + "/CLI.INI' --data-dir '" +
                                        m_data + "' --seiseki-dir '" + seisekiDir +
                                        "' --g1-dir '" + m_doc->Directories().m_strG1Dir + "'",
                                    m_dir + "/stderr.txt");
  }

  std::string m_data;
  // Place of "deep impact" among the horses added under 0; only the --pos test uses it.
  uint32_t m_nPos = 0;
};

// The stored name is lower case and comes out as Deep Impact, and the course "2400T" comes out as
// 2400芝. After the ３歳時 line, one line break ends it and six more are blank lines, which are part
// of the expected text.
TEST_F(CliResultsTest, PrintsTheFourTextsInUtf8) {
  RunResult r = Run("results stallion --name 'deep impact'", m_doc->Directories().m_strSeisekiDir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Deep Impact 通算成績\n\n"
            "通算成績 14戦 12勝\n\n"
            "３歳時    7戦  7勝\n\n\n\n\n\n\n"
            "Tokyo Yushun        ＧⅠ:  2400芝: 1着\n");
}

TEST_F(CliResultsTest, CsvAndJsonShowTheCourseWithItsSurfaceAsTheText) {
  // Read back by python's csv and json modules.
  const struct {
    // The format doubles as the --format value and as the extension of the file the script reads.
    // The scripts use only single quotes inside, because the shell command wraps them in double
    // quotes.
    const char* format;
    const char* script;
  } forms[] = {
      {"csv", "import csv, sys; print(','.join(r['course'] for r in csv.DictReader("
              "open(sys.argv[1], encoding='utf-8', newline='')) if r['section'] == 'race'))"},
      {"json", "import json, sys; print(','.join(r['course'] for r in "
               "json.load(open(sys.argv[1], encoding='utf-8'))['results']['races']))"},
  };
  for (const auto& form : forms) {
    const RunResult r = Run(std::string("results stallion --name 'deep impact' --format ") +
                                form.format,
                            m_doc->Directories().m_strSeisekiDir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string file = m_dir + "/results." + form.format;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // python opens the file.
    std::ofstream(file, std::ios::binary) << r.out;
    FILE* pipe = ::popen(("python3 -c \"" + std::string(form.script) + "\" '" + file + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buf[256] = {};
    // Reads one byte less than the buffer, and the string is built from the count n, so no
    // terminator is relied on.
    const size_t n = std::fread(buf, 1, sizeof buf - 1, pipe);
    // A python exception, from text that does not parse or a missing 'course' field, gives a
    // nonzero exit status here. The exact comparison after it also proves there is one race, as a
    // second would add a comma.
    EXPECT_EQ(::pclose(pipe), 0) << form.format;
    EXPECT_EQ(std::string(buf, n), "2400芝\n") << form.format;
  }
}

// In Shift-JIS \x8E\xC5 is 芝 and \x92\x85 is 着, so this is the same race line as in the UTF-8
// test, but ended by CR LF.
TEST_F(CliResultsTest, RawShiftJisKeepsTheBytesAndCrLf) {
  RunResult r = Run("results 0 --sjis --pos " + std::to_string(m_nPos), m_doc->Directories().m_strSeisekiDir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Tokyo Yushun        \x82\x66\xFA\x4A:  2400\x8E\xC5: 1\x92\x85\r\n"),
            std::string::npos);
  // "Deep Impact " takes 12 bytes and the first character of the Japanese heading two more, which
  // makes 14.
  EXPECT_EQ(r.out.substr(0, 14), "Deep Impact \x92\xCA");
}

// The tool says it in its own words, in the locale's language, and never
// with the window's message-box title.
TEST_F(CliResultsTest, NoRecordFailsWithTheMessage) {
  build::RaceRecordInput other;  // a file for the initial N, without "no record"
  other.name = "nobody";
  build::CRaceRecordWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Add(other, &error)) << error;
  // A directory of its own, so the only record the tool can meet there is that of "nobody".
  const std::string seiseki = m_dir + "/seiseki-n";
  std::filesystem::create_directory(seiseki);
  ASSERT_TRUE(writer.Write(seiseki, &error)) << error;
  RunResult r = Run("results stallion --name 'no record'", seiseki);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "zelkova-cli: there is no race record of No Record in the race-record "
                   "directory '" + seiseki + "'\n");
  // Where the Japanese locale is not installed this part is passed over and the rest of the test
  // still runs.
  if (HasLocale("ja_JP.UTF-8")) {
    // Run has no parameter for the environment, so the command is spelled out again here with
    // LC_ALL set.
    r = zelkova::testing::RunProgram(
        "tools/zelkova-cli",
        "results stallion --name 'no record' --settings '" + m_dir + "/CLI.INI' --data-dir '" +
            m_data + "' --seiseki-dir '" + seiseki + "' --g1-dir '" + m_doc->Directories().m_strG1Dir + "'",
        m_dir + "/stderr.txt", "LC_ALL=ja_JP.UTF-8");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zelkova-cli: 成績ディレクトリ '" + seiseki +
                         "' に No Record の成績情報はありません\n");
  }

  // An unusable directory brings two statements on stderr, one about the directory with the option
  // that changes it and one about the horse, while the status stays 1 as for an absent record.
  r = Run("results stallion --name 'deep impact'", m_dir + "/nowhere");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the race-record directory '" + m_dir + "/nowhere' cannot be used"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("give another with --seiseki-dir DIR"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("zelkova-cli: there is no race record of Deep Impact"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("ケストレル"), std::string::npos) << r.err;
}

// Status 2 marks a command line that cannot be carried out, apart from the 1 of a lookup that
// finds nothing. The cases are no kind of horse, a kind the tool does not take, and a kind with
// neither --pos nor --name.
TEST_F(CliResultsTest, BadArgumentsAreRefused) {
  EXPECT_EQ(Run("results", m_doc->Directories().m_strSeisekiDir).status, 2);
  EXPECT_EQ(Run("results horse --pos 0", m_doc->Directories().m_strSeisekiDir).status, 2);
  EXPECT_EQ(Run("results 0", m_doc->Directories().m_strSeisekiDir).status, 2);
}

}  // namespace
}  // namespace zelkova::testing
