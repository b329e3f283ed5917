// The command-line conventions of zelkova, zelkova-cli and zelkova-mkdb:
// --help on standard output with status 0, --version with the project
// version, "--" ending the options, errors on standard error with status 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_cli.h"

namespace zelkova {
namespace {

using zelkova::testing::RunProgram;
using zelkova::testing::RunResult;

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One directory per process: test runs of other trees share /tmp.
    m_dir = ::testing::TempDir() + "zelkova_cmdline_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir + "/config");
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // Runs `program` with its settings (if it reads any) under m_dir/config
  // and no platform a window could open on.
  RunResult Run(const std::string& program, const std::string& arguments) {
    return RunProgram(program, arguments + " </dev/null", m_dir + "/stderr.txt",
                      "XDG_CONFIG_HOME='" + m_dir + "/config' QT_QPA_PLATFORM=no-such-platform");
  }

  std::string m_dir;
};

enum class Stream { kOut, kErr };

struct Case {
  const char* program;
  const char* arguments;
  int status;
  Stream stream;        // where the text goes; the other stream stays empty
  const char* expected;  // a part of that text
};

const Case kCases[] = {
    {"tools/zelkova-cli", "--version", 0, Stream::kOut, "zelkova-cli " ZELKOVA_VERSION "\n"},
    {"tools/zelkova-cli", "--help", 0, Stream::kOut, "find"},
    {"tools/zelkova-cli", "-h", 0, Stream::kOut, "pedigree"},
    {"tools/zelkova-cli", "find --help", 0, Stream::kOut, "CATEGORY TEXT"},
    {"tools/zelkova-cli", "pedigree --help", 0, Stream::kOut, "--generations"},
    {"tools/zelkova-cli", "text --help", 0, Stream::kOut, "--data-mode"},
    // A value name stands alone; the help text states the values taken.
    {"tools/zelkova-cli", "pedigree --help", 0, Stream::kOut,
     "  --generations G       generations to build, 2 to 12"},
    {"tools/zelkova-cli", "chart --help", 0, Stream::kOut,
     "  --width W             chart width in pixels, 16 to 20000"},
    {"tools/zelkova-cli", "crosses --help", 0, Stream::kOut, "  --format F            text"},
    {"tools/zelkova-cli", "", 2, Stream::kErr, "zelkova-cli: "},
    {"tools/zelkova-cli", "--bogus", 2, Stream::kErr, "--bogus"},
    {"tools/zelkova-cli", "find 0 se --bogus", 2, Stream::kErr, "--bogus"},
    {"tools/zelkova-cli", "nosuch", 2, Stream::kErr, "nosuch"},
    {"tools/zelkova-cli", "find 7 se", 2, Stream::kErr, "'7' is not a category"},
    {"tools/zelkova-cli", "pedigree 0 --pos 0 --generations 13", 2, Stream::kErr,
     "--generations"},
    {"tools/zelkova-cli", "pedigree 0 --pos", 2, Stream::kErr, "--pos"},
    {"tools/zelkova-cli", "pedigree 0 --pos 83 --generations 1", 2, Stream::kErr,
     "--generations: '1' is not a number from 2 to 12"},
    {"tools/zelkova-cli", "chart 0 --pos 83 --out x.png --format gif", 2, Stream::kErr,
     "--format: 'gif' is not one of png, jpg, jpeg, svg, pdf"},
    // After "--" an argument that looks like an option is TEXT; more is too many.
    {"tools/zelkova-cli", "find 0 -- --bogus extra", 2, Stream::kErr,
     "zelkova-cli: unexpected argument 'extra'\n"},
    // Each fault in the program's own words, pointing to the command's help.
    {"tools/zelkova-cli", "fnd 2 a", 2, Stream::kErr,
     "zelkova-cli: 'fnd' is not a command; did you mean 'find'?\n"
     "Run 'zelkova-cli --help' for the usage.\n"},
    {"tools/zelkova-cli", "pedigri 2 --pos 83", 2, Stream::kErr, "did you mean 'pedigree'?"},
    {"tools/zelkova-cli", "xyz 2", 2, Stream::kErr, "zelkova-cli: 'xyz' is not a command\n"},
    {"tools/zelkova-cli", "find 0 se --data-dri x", 2, Stream::kErr,
     "zelkova-cli: unknown option '--data-dri'; did you mean '--data-dir'?\n"
     "Run 'zelkova-cli find --help' for the usage.\n"},
    {"tools/zelkova-cli", "pedigree 0 --pos", 2, Stream::kErr,
     "zelkova-cli: --pos needs a value (--pos N)\nRun 'zelkova-cli pedigree --help'"},
    {"tools/zelkova-cli", "pedigree 0 --pos 83 --pos 166", 2, Stream::kErr,
     "zelkova-cli: --pos is given more than once\n"},
    {"tools/zelkova-cli", "find 0 se --all=x", 2, Stream::kErr, "zelkova-cli: --all takes no value\n"},
    {"tools/zelkova-cli", "find 0", 2, Stream::kErr,
     "zelkova-cli: TEXT is missing\nRun 'zelkova-cli find --help' for the usage.\n"},
    {"tools/zelkova-cli", "chart 0 --pos 83", 2, Stream::kErr, "zelkova-cli: --out is missing\n"},
    {"tools/zelkova-cli", "--sjis find 0 se", 2, Stream::kErr,
     "zelkova-cli: --sjis is an option of the commands: give it after the command\n"},
    {"tools/zelkova-cli", "pedigree 0 --name x --pos 83", 2, Stream::kErr,
     "Run 'zelkova-cli pedigree --help' for the usage.\n"},
    // Words in any letter case: past the arguments, the missing data
    // directory stops the command.
    {"tools/zelkova-cli", "pedigree Stallion --pos 83 --format CSV --data-dir /nonexistent", 1,
     Stream::kErr, "'/nonexistent' cannot be used"},
    {"tools/zelkova-cli", "chart RUNNER --pos 83 --out x.png --format PNG --data-dir /nonexistent",
     1, Stream::kErr, "'/nonexistent' cannot be used"},
    {"tools/zelkova-cli", "crosses 種牡馬 --pos 83 --format Json --data-dir /nonexistent", 1,
     Stream::kErr, "'/nonexistent' cannot be used"},
    {"tools/zelkova-mkdb", "--version", 0, Stream::kOut, "zelkova-mkdb " ZELKOVA_VERSION "\n"},
    {"tools/zelkova-mkdb", "--help", 0, Stream::kOut, "--synthetic"},
    {"tools/zelkova-mkdb", "-h", 0, Stream::kOut, "--source"},
    {"tools/zelkova-mkdb", "", 2, Stream::kErr, "--out"},
    {"tools/zelkova-mkdb", "--bogus 1 --out x", 2, Stream::kErr, "--bogus"},
    {"tools/zelkova-mkdb", "--synthetic 0 --out x", 2, Stream::kErr, "--synthetic"},
    {"tools/zelkova-mkdb", "--help", 0, Stream::kOut, "horses, 1 to 10000000"},
    {"tools/zelkova-mkdb", "--synthetic 5 --source s --out x", 2, Stream::kErr, "--source"},
    {"tools/zelkova-mkdb", "--out x", 2, Stream::kErr, "--source SRCDIR or --synthetic N"},
    {"tools/zelkova-mkdb", "--synthetic 5 --out x -- extra", 2, Stream::kErr, "extra"},
    {"tools/zelkova-mkdb", "--seed 3 --source s --out x", 2, Stream::kErr,
     "zelkova-mkdb: --seed goes with --synthetic N\n"},
    {"tools/zelkova-mkdb", "--synthetic 5 --strict --out x", 2, Stream::kErr,
     "--encoding and --strict go with --source SRCDIR"},
    {"tools/zelkova-mkdb", "--source s --encoding latin1 --out x", 2, Stream::kErr,
     "zelkova-mkdb: --encoding: 'latin1' is not one of utf-8, cp932\n"},
    {"tools/zelkova-mkdb", "--synthetic x --out x", 2, Stream::kErr,
     "zelkova-mkdb: --synthetic: 'x' is not a number from 1 to 10000000\n"},
    // The encoding's names and aliases in any case: past the arguments, the
    // missing source directory stops the build.
    {"tools/zelkova-mkdb", "--source /nonexistent --encoding Shift_JIS --out x", 1, Stream::kErr,
     "horses.csv: cannot open: No such file or directory"},
    // The viewer answers without a window: with no platform to open one on,
    // starting the window would fail.
    {"src/zelkova", "--version", 0, Stream::kOut, "zelkova " ZELKOVA_VERSION "\n"},
    {"src/zelkova", "--help", 0, Stream::kOut, "--version"},
    {"src/zelkova", "-h", 0, Stream::kOut, "Usage: zelkova"},
};

TEST_F(CommandLineTest, StatusAndStreamOfEachCase) {
  for (const Case& c : kCases) {
    const std::string program = std::string(ZELKOVA_BINARY_DIR) + "/" + c.program;
    if (!std::filesystem::exists(program)) {
      ADD_FAILURE() << c.program << " is not built";
      continue;
    }
    const std::string where = std::string(c.program) + " " + c.arguments;
    RunResult r = Run(c.program, c.arguments);
    EXPECT_EQ(r.status, c.status) << where << "\n" << r.err;
    const std::string& text = c.stream == Stream::kOut ? r.out : r.err;
    const std::string& other = c.stream == Stream::kOut ? r.err : r.out;
    EXPECT_NE(text.find(c.expected), std::string::npos) << where << "\n" << text;
    EXPECT_EQ(other, "") << where;
    // None of the option library's own phrases.
    for (const char* phrase : {"At Most", "not expected", "REQUIRED", "Needs:", "Excludes:",
                               "is required", "not in range", "Could not convert"})
      EXPECT_EQ((r.out + r.err).find(phrase), std::string::npos)
          << where << " says '" << phrase << "'";
  }
}

TEST_F(CommandLineTest, DoubleDashMakesAnOptionLikeTextTheName) {
  // "--bogus" after "--" is the TEXT to look up, not an unknown option: the
  // lookup runs and reports the (missing) data directory instead.
  RunResult r = Run("tools/zelkova-cli", "find 0 --data-dir '" + m_dir + "/nowhere' -- --bogus");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err.find("not expected"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zelkova
