// Every category word on every zelkova-cli command gives what its number
// gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db_test_support.h"
#include "support/run_cli.h"

namespace zelkova {
namespace {

using zelkova::testing::RunResult;

// Compares the program with itself: each command runs once with the category's number, then once
// per word, and both exit status and output must agree. No expected text is needed for that, but a
// separate check is, to show that the category has an effect. Run() directs all data paths into
// the temporary directory, so files on the machine cannot change the results.
class CliWordsTest : public test::DocTest {
 protected:
  // One horse in each category has a name beginning with "sea", so the same find command has
  // something to list for all three.
  void SetUp() override {
    DocTest::SetUp();
    m_builder.AddHorse(0, "sea bird", 1990, "old sire", "");
    m_builder.AddHorse(0, "old sire", 1970);
    m_builder.AddHorse(1, "sea mare", 2010, "sea bird", "");
    m_builder.AddHorse(2, "sea runner", 2020, "sea bird", "sea mare");
    WriteDatabase();
    std::filesystem::create_directory(m_strRoot + "/text");
  }

  // The text directory exists but is empty, while "none" is never created.
  RunResult Run(const std::string& arguments) {
    return zelkova::testing::RunCli(arguments + " --settings '" + m_strRoot +
                                        "/ZELKOVA.INI' --data-dir '" + m_strData +
                                        "' --txt-dir '" + m_strRoot + "/text' --seiseki-dir '" +
                                        m_strRoot + "/none' --g1-dir '" + m_strRoot + "/none'",
                                    m_strRoot + "/stderr.txt");
  }
};

TEST_F(CliWordsTest, EveryWordOnEveryCommandMatchesItsNumber) {
  const struct {
    int category;
    const char* name;
    std::vector<const char*> words;
  } categories[] = {
      // The English words in any letter case.
      {0, "sea bird", {"stallion", "種牡馬", "Stallion"}},
      {1, "sea mare", {"broodmare", "繁殖牝馬", "BROODMARE"}},
      {2, "sea runner", {"runner", "training", "現役馬", "Runner", "Training"}},
  };
  for (const auto& c : categories) {
    const std::string pos = std::to_string(Pos(c.category, c.name));
    // Each command with the category in the place of %.
    const std::string commands[] = {
        "find % sea",
        "pedigree % --pos " + pos,
        "crosses % --pos " + pos,
        "text % --pos " + pos,
        "results % --pos " + pos,
    };
    for (const std::string& command : commands) {
      // The first % is replaced by the quoted word: "find % sea" becomes "find 'Stallion' sea".
      const size_t at = command.find('%');
      auto with = [&](const std::string& word) {
        return command.substr(0, at) + "'" + word + "'" + command.substr(at + 1);
      };
      const RunResult byNumber = Run(with(std::to_string(c.category)));
      // If the number itself were refused, a refused word would match it and the comparison would
      // pass for nothing. Status 1 is allowed.
      EXPECT_NE(byNumber.status, 2) << with(std::to_string(c.category)) << byNumber.err;
      for (const char* word : c.words) {
        const RunResult byWord = Run(with(word));
        EXPECT_EQ(byWord.status, byNumber.status) << with(word) << "\n" << byWord.err;
        EXPECT_EQ(byWord.out, byNumber.out) << with(word);
      }
    }
  }
  // The find of each category lists that category's horse only.
  EXPECT_NE(Run("find 現役馬 sea").out.find("Sea Runner"), std::string::npos);
  // Equal outputs would also result if the category were ignored; this pair of checks rules that
  // out.
  EXPECT_EQ(Run("find 種牡馬 sea").out.find("Sea Runner"), std::string::npos);
}

TEST_F(CliWordsTest, OtherWordsAreRefused) {
  // Near misses count as wrong: a plural, a shortened word, numbers just outside 0 to 2, and an
  // empty argument, which the quotes preserve.
  for (const char* word : {"3", "-1", "Stallions", "mare", "種牡", ""}) {
    const RunResult r = Run(std::string("find '") + word + "' sea");
    EXPECT_EQ(r.status, 2) << word;
    EXPECT_NE(r.err.find("is not a category"), std::string::npos) << word << r.err;
  }
}

}  // namespace
}  // namespace zelkova
