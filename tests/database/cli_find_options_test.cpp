// zelkova-cli find --all and --suggest, and --name with a name as the
// tools print it, run as the built program over a small database.
#include <gtest/gtest.h>

#include <sstream>

#include "db_test_support.h"
#include "support/run_cli.h"

namespace zelkova {
namespace {

using zelkova::testing::RunResult;

// Fills a database with eleven stallions whose names share beginnings or hold double-byte numerals
// and half-width kana, then checks what the program prints when they are searched by beginning, by
// similarity and by displayed name. SetUp writes the database before a test calls Run, and At
// turns a stored name into the position expected in the output. The last test also feeds a name
// printed by one run into the next, with PrintedName taking it from the first line.
const char kSkyEight[] = "sky.\x87\x5B";          // sky.Ⅷ
// A hex escape takes in every hex digit that follows it, so a plain letter from a to f must not
// come directly after one.
const char kRomaTwo[] = "\xDB\xB0\xCF\x87\x55";    // ﾛｰﾏⅡ
const char kDeepSky[] = "\xC3\xDE\xA8\xB0\xCC\xDF\xBD\xB6\xB2";                  // ﾃﾞｨｰﾌﾟｽｶｲ
const char kDeepImpact[] = "\xC3\xDE\xA8\xB0\xCC\xDF\xB2\xDD\xCA\xDF\xB8\xC4";   // ﾃﾞｨｰﾌﾟｲﾝﾊﾟｸﾄ

class CliFindOptionsTest : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    for (const char* name : {"sea", "sea high", "sea bird", "seab", "se", "blue sky ii",
                             "take a chance", kSkyEight, kRomaTwo, kDeepSky, kDeepImpact})
      m_builder.AddHorse(0, name, 2000);
    // The horses must be added before this call, since the program reads the written files and not
    // the builder.
    WriteDatabase();
  }
  RunResult Run(const std::string& arguments, const std::string& dataDir = "") {
    return zelkova::testing::RunCli(arguments + " --settings '" + m_strRoot +
                                        "/none.ini' --data-dir '" +
                                        (dataDir.empty() ? m_strData : dataDir) + "'",
                                    m_strRoot + "/stderr.txt");
  }
  // Looks the position up among the stallions, category 0, so expectations need no fixed numbers
  // that would shift when a name is added.
  std::string At(const std::string& name) const { return std::to_string(Pos(0, name)); }
};

TEST_F(CliFindOptionsTest, AllListsTheExactNameFirstThenEveryLongerName) {
  RunResult r = Run("find 0 sea --all");
  EXPECT_EQ(r.status, 0) << r.err;
  // A blank sorts before a letter, so "sea bird" and "sea high" both come before "seab".
  EXPECT_EQ(r.out, At("sea") + "\tSea\n" + At("sea bird") + "\tSea Bird\n" + At("sea high") +
                       "\tSea High\n" + At("seab") + "\tSeab\nexact: " + At("sea") + "\n");
  // Without --all the lookup of OK: the exact name at once.
  r = Run("find 0 sea");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "exact: " + At("sea") + "\n");
  // Before a whole name both list the same.
  EXPECT_EQ(Run("find 0 s --all").out, Run("find 0 s").out);
}

TEST_F(CliFindOptionsTest, SuggestListsSimilarNamesWhenNoneBeginsWithTheText) {
  RunResult r = Run("find 0 ﾃﾞｲﾌﾟ --suggest");  // large ｲ, no ｰ
  // Suggestions do not count as a find: the status stays 1 and the message still goes to standard
  // error, although similar names are listed.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, At(kDeepSky) + "\tﾃﾞｨｰﾌﾟｽｶｲ\tsimilar\n" + At(kDeepImpact) +
                       "\tﾃﾞｨｰﾌﾟｲﾝﾊﾟｸﾄ\tsimilar\nexact: none\n");
  EXPECT_NE(r.err.find("no stallion name begins with 'ﾃﾞｲﾌﾟ'"), std::string::npos) << r.err;
  r = Run("find 0 'sea hihg' --suggest --all");  // two letters swapped
  EXPECT_EQ(r.out, At("sea high") + "\tSea High\tsimilar\nexact: none\n");
  // Names that begin with the text: no suggestions, as without --suggest.
  EXPECT_EQ(Run("find 0 se --suggest").out, Run("find 0 se").out);
  r = Run("find 0 zzzz --suggest");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "exact: none\n");
}

TEST_F(CliFindOptionsTest, WrongDirectoryIsReportedByEveryWay) {
  for (const char* arguments : {"find 0 sea --all", "find 0 zzzz --suggest"}) {
    const RunResult r = Run(arguments, m_strRoot + "/nowhere");
    EXPECT_EQ(r.status, 1) << arguments;
    // Even the "exact: none" line must be absent, which tells an unusable directory from a search
    // without a match.
    EXPECT_EQ(r.out, "") << arguments;
    EXPECT_NE(r.err.find("' cannot be used (given by --data-dir)"), std::string::npos)
        << arguments << r.err;
  }
}

// The name of index 0 as 'pedigree' prints it.
std::string PrintedName(const RunResult& r) {
  // Only the first line is read, as index, tab, name. Without a line break find gives npos and
  // substr takes the whole text; empty output gives an empty name.
  std::istringstream line(r.out.substr(0, r.out.find('\n')));
  std::string index, name;
  std::getline(line, index, '\t');
  std::getline(line, name, '\t');
  return name;
}

TEST_F(CliFindOptionsTest, NameAsTheToolsPrintItFindsTheHorse) {
  // Each shown form differs from the stored one in case, character width, spacing or the way a
  // numeral is written, or is equal to it.
  const struct {
    const char* shown;
    const char* stored;
  } cases[] = {
      {"Sea High", "sea high"},       {"Ｓｅａ　Ｈｉｇｈ", "sea high"},
      {"sea high", "sea high"},       {"Take a Chance", "take a chance"},
      {"Sky. VIII", kSkyEight},       {"Sky.Ⅷ", kSkyEight},
      {"Blue Sky II", "blue sky ii"}, {"ﾛｰﾏ II", kRomaTwo},
      {"ローマⅡ", kRomaTwo},
  };
  for (const auto& c : cases) {
    const RunResult r = Run(std::string("pedigree 0 --generations 2 --name '") + c.shown + "'");
    EXPECT_EQ(r.status, 0) << c.shown << "\n" << r.err;
    EXPECT_EQ(r.out.rfind("0\t", 0), 0u) << c.shown;
    // The tabs on both sides make the whole field match, so 83 is not found inside 830.
    EXPECT_NE(r.out.find("\t" + At(c.stored) + "\t"), std::string::npos) << c.shown << r.out;
  }
  // Every horse by the name 'pedigree' prints for it.
  for (const char* stored : {"sea", "sea high", "blue sky ii", "take a chance", kSkyEight,
                             kRomaTwo, kDeepSky}) {
    // The first run selects by position, the second by the name just printed. The position is
    // checked again below, because an equal name alone would not prove that the same horse was
    // found.
    const std::string printed = PrintedName(Run("pedigree 0 --generations 2 --pos " + At(stored)));
    const RunResult r = Run("pedigree 0 --generations 2 --name '" + printed + "'");
    EXPECT_EQ(r.status, 0) << printed << "\n" << r.err;
    EXPECT_EQ(PrintedName(r), printed);
    EXPECT_NE(r.out.find("\t" + At(stored) + "\t"), std::string::npos) << printed;
  }
  // Shares its first word with stored names, so a match on the beginning alone would wrongly
  // succeed here.
  const RunResult r = Run("pedigree 0 --name 'Sea Low'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no stallion is named 'Sea Low'"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zelkova
