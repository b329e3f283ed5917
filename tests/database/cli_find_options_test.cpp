// zelkova-cli find --all and --suggest, and --name with a name as the
// tools print it, run as the built program over a small database.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "database/name_format.h"
#include "db_test_support.h"
#include "platform/codec.h"
#include "support/chained_stallions.h"
#include "support/misspelt_beginnings.h"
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

// Runs zelkova-cli over the data directory (or `dataDir`) of the test.
class CliRunTest : public test::DocTest {
 protected:
  RunResult Run(const std::string& arguments, const std::string& dataDir = "") {
    return zelkova::testing::RunCli(arguments + " --settings '" + m_strRoot +
                                        "/none.ini' --data-dir '" +
                                        (dataDir.empty() ? m_strData : dataDir) + "'",
                                    m_strRoot + "/stderr.txt");
  }
};

class CliFindOptionsTest : public CliRunTest {
 protected:
  void SetUp() override {
    CliRunTest::SetUp();
    for (const char* name : {"sea", "sea high", "sea bird", "seab", "se", "blue sky ii",
                             "take a chance", kSkyEight, kRomaTwo, kDeepSky, kDeepImpact})
      m_builder.AddHorse(0, name, 2000);
    WriteDatabase();
  }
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

// The table of misspelt beginnings, each looked up with --suggest.
class CliMisspeltBeginningsTest : public CliRunTest {};

TEST_F(CliMisspeltBeginningsTest, SuggestOffersTheNameBeingTyped) {
  for (const char* name : testing::kMisspeltNames) m_builder.AddHorse(0, Utf8ToSjis(name), 2000);
  WriteDatabase();
  for (const testing::MisspeltBeginning& c : testing::kMisspeltBeginnings) {
    std::string expected;
    for (const char* shown : c.offered) {
      for (const char* name : testing::kMisspeltNames)
        if (FormatHorseName(Utf8ToSjis(name)) == Utf8ToSjis(shown))
          expected += std::to_string(Pos(0, Utf8ToSjis(name))) + "\t" + shown + "\tsimilar\n";
    }
    const RunResult r = Run(std::string("find 0 '") + c.typed + "' --suggest");
    EXPECT_EQ(r.status, 1) << c.label;
    EXPECT_EQ(r.out, expected + "exact: none\n") << c.label;
  }
}

// 未登録 first and between the other names, which the builder never
// writes: "*" and the lists find every other name all the same; --suggest
// lists only the names that begin with the text, or else the similar ones,
// and the status says whether a name begins with it.
class CliUnregisteredFirstTest : public CliRunTest {
 protected:
  const std::string kTokyo = Utf8ToSjis("東京"), kTokai = Utf8ToSjis("東海"), kKin = Utf8ToSjis("金色");
  std::string Line(const std::string& name, const char* tail = "") {
    return std::to_string(m_pos.at(name)) + "\t" + SjisToUtf8(name) + tail + "\n";
  }
  std::map<std::string, uint32_t> m_pos;
};

TEST_F(CliUnregisteredFirstTest, OtherNamesFoundWholeAndSuggestedByTheirRule) {
  for (int at : {0, 2}) {
    SCOPED_TRACE(at);
    std::vector<std::string> chain = {"sea", "seab", "1st", kTokyo, kTokai, kKin};
    chain.insert(chain.begin() + 2 + at, dbformat::kUnregistered);
    m_pos = testing::WriteChainedStallions(m_strData, chain);
    ASSERT_FALSE(m_pos.empty());
    // Sorted by their Shift-JIS bytes: 1st, 金色, 東海, 東京.
    const std::string every = Line("1st") + Line(kKin) + Line(kTokai) + Line(kTokyo);
    for (const char* arguments : {"find 0 '*'", "find 0 '*' --all", "find 0 '*' --suggest"}) {
      const RunResult r = Run(arguments);
      EXPECT_EQ(r.status, 0) << arguments;
      EXPECT_EQ(r.out, every + "exact: none\n") << arguments;
    }
    RunResult r = Run("find 0 東 --suggest");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Line(kTokai) + Line(kTokyo) + "exact: none\n");
    EXPECT_EQ(Run("find 0 東 --all").out, r.out);
    r = Run("find 0 東x --suggest");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, Line(kTokai, "\tsimilar") + Line(kTokyo, "\tsimilar") + "exact: none\n");
    // Without --suggest the lookup of OK lists the other names it meets,
    // none of which begins with the text: status 1 all the same.
    r = Run("find 0 東x");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no stallion name begins with '東x'"), std::string::npos) << r.err;
    EXPECT_EQ(Run("find 0 金色 --all").out, Line(kKin) + "exact: " + std::to_string(m_pos.at(kKin)) + "\n");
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
