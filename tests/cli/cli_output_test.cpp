// Where zelkova-cli's standard output cannot take what it writes: every
// command in every format, and the help and version, into /dev/full (a
// full disk) end with status 1 and one message; into a pipe whose reader
// has gone they end quietly by SIGPIPE, whether the parent left the signal
// at its default, ignored it or blocked it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dbbuild/db_builder.h"
#include "dbbuild/race_files.h"

namespace zelkova::testing {
namespace {

namespace fs = std::filesystem;

// Where the child's standard output goes.
enum class Target { kFile, kFull, kClosedPipe };
// What the parent did with SIGPIPE before starting the program.
enum class PipeSignal { kDefault, kIgnored, kBlocked };

struct Outcome {
  bool exited = false;
  int status = -1;  // exit status, or the signal that ended it
  std::string out;  // standard output (kFile only)
  std::string err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

class CliOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "cli_output_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    for (const char* sub : {"data", "seiseki", "g1", "text"}) fs::create_directory(m_dir / sub);
    // A foal whose sire and dam share a grandsire (a cross), with a
    // sibling, a race record and a graded race.
    build::CDatabaseBuilder db;
    db.AddHorse(0, "top", 1970);
    db.AddHorse(0, "sire", 1990, "top");
    db.AddHorse(0, "other", 1991, "top");
    db.AddHorse(1, "mare", 1975);
    db.AddHorse(1, "dam", 1992, "top", "mare");
    db.AddHorse(2, "foal", 2000, "sire", "dam");
    db.AddHorse(2, "sibling", 2001, "other", "dam");
    std::string error;
    ASSERT_TRUE(db.Write((m_dir / "data").string(), &error)) << error;
    // Every horse has a race record, so that no command notes a missing one.
    build::CRaceRecordWriter writer;
    for (const char* name : {"top", "sire", "other", "mare", "dam", "foal", "sibling"}) {
      build::RaceRecordInput horse;
      horse.name = name;
      horse.careerStarts = 5;
      horse.careerWins = 2;
      horse.graded = {{'J', "DBY", '1'}};
      ASSERT_TRUE(writer.Add(horse, &error)) << error;
    }
    ASSERT_TRUE(writer.Write((m_dir / "seiseki").string(), &error)) << error;
    ASSERT_TRUE(build::WriteGradedRaceFiles((m_dir / "g1").string(),
                                            {{'J', "Derby", "2400T", 1, "DBY"}}, &error))
        << error;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  // Runs zelkova-cli with `arguments` (words without blanks) and, unless
  // `bare`, the directories of the test's database.
  Outcome Run(const std::string& arguments, bool bare, Target target, PipeSignal pipeSignal) {
    std::vector<std::string> args = {std::string(ZELKOVA_BINARY_DIR) + "/tools/zelkova-cli"};
    for (const std::string& w : Words(arguments)) args.push_back(w);
    if (!bare) {
      const std::pair<const char*, fs::path> dirs[] = {
          {"--settings", m_dir / "CLI.INI"}, {"--data-dir", m_dir / "data"},
          {"--txt-dir", m_dir / "text"},     {"--seiseki-dir", m_dir / "seiseki"},
          {"--g1-dir", m_dir / "g1"}};
      for (const auto& [option, path] : dirs) {
        args.push_back(option);
        args.push_back(path.string());
      }
    }
    const fs::path outFile = m_dir / "stdout.txt", errFile = m_dir / "stderr.txt";
    int pipeEnds[2] = {-1, -1};
    if (target == Target::kClosedPipe) {
      if (::pipe(pipeEnds) != 0) return {};
      ::close(pipeEnds[0]);  // nobody reads: the first write finds the pipe closed
    }
    const pid_t child = ::fork();
    if (child == 0) {
      int out = target == Target::kClosedPipe ? pipeEnds[1]
                : target == Target::kFull
                    ? ::open("/dev/full", O_WRONLY)
                    : ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0) ::_exit(120);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      if (pipeSignal == PipeSignal::kIgnored) ::signal(SIGPIPE, SIG_IGN);
      if (pipeSignal == PipeSignal::kBlocked) {
        sigset_t set;
        ::sigemptyset(&set);
        ::sigaddset(&set, SIGPIPE);
        ::sigprocmask(SIG_BLOCK, &set, nullptr);
      }
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      const std::string home = "XDG_CONFIG_HOME=" + m_dir.string();
      char* envp[] = {const_cast<char*>("LC_ALL=C"), const_cast<char*>(home.c_str()),
                      const_cast<char*>("QT_QPA_PLATFORM=offscreen"), nullptr};
      ::execve(argv[0], argv.data(), envp);
      ::_exit(121);
    }
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    Outcome outcome;
    outcome.exited = WIFEXITED(raw);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? WTERMSIG(raw) : -1;
    if (target == Target::kFile) outcome.out = ReadFile(outFile);
    outcome.err = ReadFile(errFile);
    return outcome;
  }

  fs::path m_dir;
};

// Every command in every format, and the texts every program prints.
struct Case {
  const char* arguments;
  bool bare;  // without the database's directories
};
const Case kCases[] = {
    {"find 2 f", false},
    {"find 2 f --all", false},
    {"find 2 fo --suggest", false},
    {"pedigree 2 --name foal", false},
    {"pedigree 2 --name foal --format csv", false},
    {"pedigree 2 --name foal --format json", false},
    {"crosses 2 --name foal", false},
    {"crosses 2 --name foal --format csv", false},
    {"crosses 2 --name foal --format json --coefficient", false},
    {"text 2 --name foal --data-mode 0 --append 0", false},
    {"results 2 --name foal", false},
    {"results 2 --name foal --format csv", false},
    {"results 2 --name foal --format json", false},
    {"mating --sire sire --dam dam", false},
    {"mating --sire sire --dam dam --format json", false},
    {"offspring 0 --name sire", false},
    {"offspring 0 --name sire --format csv", false},
    {"offspring 0 --name sire --format json", false},
    {"siblings 2 --name foal", false},
    {"siblings 2 --name foal --format csv", false},
    {"siblings 2 --name foal --format json", false},
    {"family 1 --name dam", false},
    {"family 1 --name dam --format csv", false},
    {"family 1 --name dam --format json", false},
    {"find 2 f --sjis", false},
    {"--help", true},
    {"--version", true},
    {"find --help", true},
    {"chart --help", true},
};

TEST_F(CliOutputTest, AFullDiskEndsEveryCommandWithStatusOneAndOneMessage) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments);
    // The case itself runs and prints something.
    const Outcome normal = Run(c.arguments, c.bare, Target::kFile, PipeSignal::kDefault);
    ASSERT_TRUE(normal.exited);
    ASSERT_EQ(normal.status, 0) << normal.err;
    ASSERT_FALSE(normal.out.empty());
    const Outcome full = Run(c.arguments, c.bare, Target::kFull, PipeSignal::kDefault);
    EXPECT_TRUE(full.exited);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "zelkova-cli: cannot write the output: No space left on device\n");
  }
}

TEST_F(CliOutputTest, AClosedPipeEndsEveryCommandQuietlyBySigpipe) {
  for (PipeSignal pipeSignal : {PipeSignal::kDefault, PipeSignal::kIgnored, PipeSignal::kBlocked}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.arguments) + " (SIGPIPE " +
                   (pipeSignal == PipeSignal::kDefault   ? "default"
                    : pipeSignal == PipeSignal::kIgnored ? "ignored"
                                                         : "blocked") +
                   ")");
      const Outcome closed = Run(c.arguments, c.bare, Target::kClosedPipe, pipeSignal);
      EXPECT_FALSE(closed.exited) << "status " << closed.status << ": " << closed.err;
      EXPECT_EQ(closed.status, SIGPIPE);
      EXPECT_EQ(closed.err, "");
    }
  }
}

}  // namespace
}  // namespace zelkova::testing
