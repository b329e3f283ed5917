// zelkova-cli and zelkova-mkdb, run as the built programs, when an outside
// path is not what it should be: a settings file or builder source that is a
// FIFO, a directory or a device, a file-size limit during a text output, and
// a symlink at the output's name in the text directory.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "database/db_test_support.h"
#include "tools/db_reader.h"

namespace zelkova::test {
namespace {

struct Ran {
  bool finished = false;  // false: still running at the guard, killed
  int status = -1;        // exit status; -1 when ended by a signal
  int signal = 0;         // the signal that ended it
  std::string err;        // standard error
};

// Runs `program` (under the binary directory) with `args` in a child whose
// standard error goes to `errFile`, standard input is /dev/null, SIGXFSZ is
// at its default, and the file-size limit is `fileSizeLimit` when given.
// A child still running after the guard (far longer than any of these runs
// takes) is killed and reported as not finished.
Ran RunTool(const std::string& program, const std::vector<std::string>& args,
        const std::string& errFile, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  const std::string binary = std::string(ZELKOVA_BINARY_DIR) + "/tools/" + program;
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Ran ran;
  const pid_t pid = ::fork();
  if (pid < 0) return ran;
  if (pid == 0) {
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    if (err < 0 || in < 0 || ::dup2(err, 2) < 0 || ::dup2(in, 0) < 0) ::_exit(127);
    ::close(1);
    ::open("/dev/null", O_WRONLY);
    ::signal(SIGXFSZ, SIG_DFL);
    if (fileSizeLimit) {
      struct rlimit limit;
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = *fileSizeLimit;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  int raw = 0;
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const pid_t done = ::waitpid(pid, &raw, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > guard) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &raw, 0);
      ran.err = zelkova::testing::ReadWholeFile(errFile);
      return ran;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ran.finished = true;
  ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  ran.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  ran.err = zelkova::testing::ReadWholeFile(errFile);
  return ran;
}

size_t CountLines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class CliOutsidePathsTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    m_builder.AddHorse(0, "sea bird", 1990, "old sire", "kind mare");
    m_builder.AddHorse(0, "old sire", 1970);
    m_builder.AddHorse(1, "kind mare", 1980);
    WriteDatabase();
    m_strTxt = m_strRoot + "/txt";
    std::filesystem::create_directory(m_strTxt);
    m_strSettings = m_strRoot + "/ZELKOVA.INI";
    std::ofstream(m_strSettings, std::ios::binary) << "[Environ.]\r\nFileName=ped.txt\r\n";
  }

  Ran Cli(std::vector<std::string> args, std::optional<rlim_t> limit = std::nullopt) {
    args.push_back("--data-dir");
    args.push_back(m_strData);
    return RunTool("zelkova-cli", args, m_strRoot + "/stderr.txt", limit);
  }
  Ran Text(int append, std::optional<rlim_t> limit = std::nullopt) {
    return Cli({"text", "0", "--name", "sea bird", "--settings", m_strSettings, "--txt-dir",
                m_strTxt, "--append", std::to_string(append)},
               limit);
  }

  std::string m_strTxt;
  std::string m_strSettings;
};

TEST_F(CliOutsidePathsTest, SettingsFileThatIsNotRegularGivesOneNoticeAndReadsAsEmpty) {
  const std::string fifo = m_strRoot + "/fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string dir = m_strRoot + "/dir.ini";
  std::filesystem::create_directory(dir);
  for (const std::string& settings : {fifo, dir, std::string("/dev/zero")}) {
    const Ran r = Cli({"find", "0", "s", "--settings", settings});
    ASSERT_TRUE(r.finished) << settings << ": still waiting";
    EXPECT_EQ(r.status, 0) << settings << "\n" << r.err;
    EXPECT_EQ(r.err, "zelkova-cli: " + settings +
                         ": not a regular file; the settings read as empty\n");
  }
  // A regular or missing settings file: no notice.
  for (const std::string& settings : {m_strSettings, m_strRoot + "/missing.ini"}) {
    const Ran r = Cli({"find", "0", "s", "--settings", settings});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << settings;
  }
}

TEST_F(CliOutsidePathsTest, FileSizeLimitFailsTheTextOutputWithItsMessage) {
  const std::string file = m_strTxt + "/ped.txt";
  const Ran first = Text(1);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string before = zelkova::testing::ReadWholeFile(file);
  ASSERT_FALSE(before.empty());
  for (int append : {1, 0}) {
    // The limit lets the output begin but not end.
    const Ran r = Text(append, append ? before.size() + 100 : before.size() / 2);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.signal, 0) << "killed by a signal, append " << append;
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write the pedigree text file " + m_strTxt + "/"),
              std::string::npos)
        << r.err;
  }
  // The append file still holds the earlier output and nothing more; the
  // generation file of the output without append holds nothing partial.
  EXPECT_EQ(zelkova::testing::ReadWholeFile(file), before);
  size_t others = 0;
  for (const auto& entry : std::filesystem::directory_iterator(m_strTxt)) {
    if (entry.path() == file) continue;
    ++others;
    EXPECT_EQ(entry.file_size(), 0u) << entry.path();
  }
  EXPECT_EQ(others, 1u);
}

TEST_F(CliOutsidePathsTest, SymlinkAtTheOutputNameIsRefusedWithALineNamingIt) {
  const std::string outside = m_strRoot + "/victim";
  std::ofstream(outside) << "precious\n";
  ASSERT_EQ(::symlink(outside.c_str(), (m_strTxt + "/ped.txt").c_str()), 0);
  const Ran r = Text(1);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write the pedigree text file " + m_strTxt + "/ped.txt\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(zelkova::testing::ReadWholeFile(outside), "precious\n");
}

TEST_F(CliOutsidePathsTest, BuilderSourceThatIsNotRegularIsNeverWaitedOn) {
  const std::string src = m_strRoot + "/src";
  std::filesystem::create_directories(src + "/g1");
  std::ofstream(src + "/horses.csv") << "category,name,year,sire,dam\n0,sea bird,1990,,\n";
  ASSERT_EQ(::mkfifo((src + "/races.csv").c_str(), 0600), 0);
  std::filesystem::create_directory(src + "/g1/JAP.csv");
  const std::string err = m_strRoot + "/mkdb.txt";
  Ran r = RunTool("zelkova-mkdb", {"--source", src, "--out", m_strRoot + "/out"}, err);
  ASSERT_TRUE(r.finished) << "still waiting";
  EXPECT_EQ(r.status, 0) << r.err;
  // One notice for each, naming it; the database is built without them.
  EXPECT_EQ(CountLines(r.err), 2u) << r.err;
  for (const std::string& path : {src + "/races.csv", src + "/g1/JAP.csv"})
    EXPECT_NE(r.err.find("zelkova-mkdb: " + path + ": not a regular file; read as missing\n"),
              std::string::npos)
        << r.err;
  EXPECT_TRUE(std::filesystem::exists(m_strRoot + "/out/data/NEWB0.PRO"));
  // The horses file itself as a FIFO: refused with one line naming it.
  std::filesystem::remove(src + "/horses.csv");
  ASSERT_EQ(::mkfifo((src + "/horses.csv").c_str(), 0600), 0);
  r = RunTool("zelkova-mkdb", {"--source", src, "--out", m_strRoot + "/out2"}, err);
  ASSERT_TRUE(r.finished) << "still waiting";
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(src + "/horses.csv: not a regular file"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zelkova::test
