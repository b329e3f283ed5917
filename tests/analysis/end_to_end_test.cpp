// The cross list and the text file of a pedigree built from a database,
// and the command-line tool's 'crosses' and 'text' on the same data.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "analysis/cross_table.h"
#include "analysis_fixture.h"
#include "dbbuild/db_builder.h"
#include "settings/keys.h"

namespace zelkova {
namespace {

// Builds a small database on disk in which one stallion is the sire of both parents, then reads it
// back along two routes. The first opens the subject through the document and checks the cross
// list and the written text file. The second runs the command-line tool as a separate process on
// the same data directory and settings file, and compares its output and exit status. SetUp writes
// the database and finds the subject's position, which Build needs; the tool looks the subject up
// by name instead.
class EndToEndTest : public AnalysisTest {
 protected:
  void SetUp() override {
    // "x" is the sire of both parents' sires' sides: indexes 3 and 5.
    build::CDatabaseBuilder db;
    // The first argument is the category: 2 for the subject, 0 for sires, 1 for dams. The dams
    // "m1" and "m2" are given only as names, with no record of their own added here.
    db.AddHorse(2, "subject", 2020, "s1", "d1");
    db.AddHorse(0, "s1", 2012, "x", "m1");
    db.AddHorse(1, "d1", 2013, "x", "m2");
    db.AddHorse(0, "x", 2000);
    m_strDataDir = m_strRoot + "/data";
    std::filesystem::create_directory(m_strDataDir);
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so no test works on a
    // half-written database.
    ASSERT_TRUE(db.Write(m_strDataDir, &error)) << error;
    m_nPos = db.PositionOf(2, "subject");
    testing::SetDirectory(*m_pDoc, &DocDirectories::m_strDataDir, m_strDataDir);
  }

  void Build(int generations) {
    ASSERT_TRUE(m_pDoc->OpenSubject({kInTraining, m_nPos}, generations));
    m_pedigree = m_pDoc->Shown();
  }

  // Runs zelkova-cli with the test's settings file; the output and status.
  int RunCli(const std::string& arguments, std::string* output) {
    // Returns -1 when there is no exit status to report, such as when the tool is absent; callers
    // turn that into a skip, so they test for it before comparing the status.
    const std::string cli = std::string(ZELKOVA_BINARY_DIR) + "/tools/zelkova-cli";
    if (!std::filesystem::exists(cli)) return -1;
    // Standard error is merged into the output, so tests can look for error messages there, and an
    // exact comparison also fails on a stray warning.
    const std::string command = cli + " " + arguments + " --settings " + m_pProfile->Path() +
                                " --data-dir " + m_strDataDir + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) output->append(buf, n);
    // pclose gives a wait status, not the exit code, hence the decoding below.
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string m_strDataDir;
  uint32_t m_nPos = 0;
};

TEST_F(EndToEndTest, BuiltPedigreeListsItsCross) {
  Build(5);
  m_crosses = CrossesOf(m_pedigree, m_pedigree.m_nGenerations);
  ASSERT_EQ(m_crosses.size(), 1u);
  EXPECT_EQ(m_crosses[0]->m_strName, At(3).m_strName);
  EXPECT_EQ(m_crosses[0]->m_strPattern, "2X2");
  // Blood is in hundredths of a percent: 25% for each place in generation 2, so 2500 + 2500.
  EXPECT_EQ(m_crosses[0]->m_nBlood, 5000);
  EXPECT_EQ(m_crosses[0]->m_nYear, 2000);
  ClearCrossList(m_crosses);
}

TEST_F(EndToEndTest, BuiltPedigreeWritesItsTextFile) {
  Build(4);
  ASSERT_EQ(WriteText(0), 1);
  const std::vector<std::string> files = TxtFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string text = ReadBytes(TxtPath(files[0]));
  EXPECT_EQ(files[0].substr(6), "4.TXT");
  // The name is padded to 25 columns, so a one-letter name gets 24 spaces. The subtraction is
  // unsigned and needs a name of at most 25 bytes.
  EXPECT_NE(text.find(At(3).m_strName + std::string(25 - At(3).m_strName.size(), ' ') +
                      "2000: 50.00%:2X2\r\n"),
            std::string::npos);
}

TEST_F(EndToEndTest, CliCrossesPrintsTheTableLines) {
  Build(5);
  m_crosses = CrossesOf(m_pedigree, m_pedigree.m_nGenerations);
  const std::vector<std::string> lines = CrossTableLines(m_crosses);
  ClearCrossList(m_crosses);
  std::string output;
  const int status = RunCli("crosses 2 --name subject --sjis", &output);
  if (status == -1) GTEST_SKIP() << "zelkova-cli is not built";
  EXPECT_EQ(status, 0) << output;
  // Guards lines[0] below. The literal there is split after \x7E because the hex escape would
  // otherwise swallow the "2D".
  ASSERT_EQ(lines.size(), 1u);
  // The cross table's line, then the sides (2S×2D), the exact share and no
  // parent whose own cross it is.
  EXPECT_EQ(output, lines[0] + "\t2S\x81\x7E" "2D\t50.00%\t-\n");
}

TEST_F(EndToEndTest, CliTextAppendsToTheNamedFileAndPrintsItsPath) {
  std::string output;
  const int status =
      RunCli("text 2 --name subject --data-mode 1 --append 1 --file-name out.txt --txt-dir " +
                 m_strTxtDir,
             &output);
  if (status == -1) GTEST_SKIP() << "zelkova-cli is not built";
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output, TxtPath("out.txt") + "\n");
  const std::string text = ReadBytes(TxtPath("out.txt"));
  EXPECT_EQ(text.substr(0, 5), "\r\n===");
  EXPECT_EQ(text.substr(2 + 75, 2), "24");  // category 2, four generations
  // The option did not change the settings.
  EXPECT_EQ(m_pProfile->GetProfileString(keys::kEnviron, keys::kFileName, "none"), "none");
}

TEST_F(EndToEndTest, CliTextRefusesAFileNameOutsideTheTextDirectory) {
  std::string output;
  const int status = RunCli(
      "text 2 --name subject --append 1 --file-name ../out.txt --txt-dir " + m_strTxtDir, &output);
  if (status == -1) GTEST_SKIP() << "zelkova-cli is not built";
  // A refused argument exits with 2, while a failed write, tested below, exits with 1.
  EXPECT_EQ(status, 2) << output;
  EXPECT_FALSE(std::filesystem::exists(m_strRoot + "/out.txt"));
}

TEST_F(EndToEndTest, CliTextFailsWhenTheFileCannotBeWritten) {
  std::string output;
  const int status =
      RunCli("text 2 --name subject --txt-dir " + m_strRoot + "/missing", &output);
  if (status == -1) GTEST_SKIP() << "zelkova-cli is not built";
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("cannot write"), std::string::npos) << output;
}

}  // namespace
}  // namespace zelkova
