// zelkova-mkdb in the user's locale: its help, its own messages and those
// of the command line it shares with zelkova-cli in Japanese under a
// Japanese locale, in the locale's encoding (EUC-JP here), English
// otherwise. A locale the machine lacks skips its test (scripts/setup.sh
// test generates ja_JP.UTF-8 and ja_JP.EUC-JP).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/encoded_text.h"
#include "support/locales.h"
#include "support/run_cli.h"

namespace zelkova::testing {
namespace {

namespace fs = std::filesystem;

// Runs the real program against a temporary directory whose "loop" folder holds a small source
// with a pedigree loop. "missing" is never created, which is what the unreadable-source case
// relies on.
class MkdbLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "mkdb_locale_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    fs::create_directories(m_dir / "loop");
    // Each stallion is the other's sire, so castor is reached again after two steps. The stream is
    // a temporary and closes at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(m_dir / "loop" / "horses.csv") << "stallion,castor,1990,pollux,\n"
                                                   "stallion,pollux,1991,castor,\n";
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  RunResult Run(const std::string& environment, const std::string& arguments) {
    // The inherited language variables are removed first and the case's own assignments applied
    // after, so a LANG given by a case survives while one from the developer's shell can't change
    // the language.
    return RunProgram("tools/zelkova-mkdb", arguments, (m_dir / "stderr.txt").string(),
                      "env -u LANGUAGE -u LC_MESSAGES -u LANG " + environment);
  }
  // Quoted so that a temporary path with blanks stays one argument.
  std::string Path(const char* sub) const { return "'" + (m_dir / sub).string() + "'"; }

  fs::path m_dir;
};

TEST_F(MkdbLocaleTest, HelpAndMessagesAreJapaneseUnderAJapaneseLocale) {
  if (!HasLocale("ja_JP.UTF-8")) GTEST_SKIP() << "the locale ja_JP.UTF-8 is not generated";
  const std::string missing = (m_dir / "missing").string();
  // Status 0 covers the help and a source with a loop, which only draws a warning; 1 is a source
  // that can't be opened, and 2 a wrong command line. toOut picks the stream to check, as help
  // goes to standard output and messages to standard error.
  const struct {
    std::string environment;
    std::string arguments;
    int status;
    bool toOut;
    std::string expected;  // the start of the stream
  } cases[] = {
      // Its own messages ...
      {"LC_ALL=ja_JP.UTF-8", "--source " + Path("missing") + " --out " + Path("out"), 1, false,
       "zelkova-mkdb: " + missing + "/horses.csv: 開けません: "},
      {"LANG=ja_JP.UTF-8", "--source " + Path("loop") + " --out " + Path("out"), 0, false,
       "zelkova-mkdb: " + (m_dir / "loop").string() +
           "/horses.csv:1: フィールド 4（sire）: 警告: \"castor\" は自分自身の祖先です: 父 "
           "\"pollux\"（2 行目）, 父 \"castor\"（1 行目）\n"
           "zelkova-mkdb: 元データに父母のループが 1 個あります。データベースにはそのまま入れました"
           "（--strict では拒否します）\n"},
      {"LC_ALL=ja_JP.UTF-8", "--synthetic 5 --seed 3", 2, false,
       "zelkova-mkdb: --out が指定されていません\n使い方は 'zelkova-mkdb --help' で表示されます。\n"},
      {"LC_ALL=ja_JP.UTF-8", "--seed 3 --source x --out y", 2, false,
       "zelkova-mkdb: --seed は --synthetic N とともに指定します\n"},
      // ... the command line's, shared with zelkova-cli, and the help.
      {"LC_ALL=ja_JP.UTF-8", "--sourse x --out y", 2, false,
       "zelkova-mkdb: '--sourse' というオプションはありません。'--source' のことですか\n"
       "使い方は 'zelkova-mkdb --help' で表示されます。\n"},
      {"LC_ALL=ja_JP.UTF-8", "--help", 0, true,
       "ZELKOVA のデータベースを元データのファイルから、または合成して作ります。\n"
       "使い方: zelkova-mkdb [OPTIONS]\n\nオプション:\n"},
      // English elsewhere, and where the catalogue folder named holds none.
      {"LC_ALL=C", "--seed 3 --source x --out y", 2, false,
       "zelkova-mkdb: --seed goes with --synthetic N\n"},
      {"LC_ALL=C.UTF-8", "--help", 0, true,
       "Builds a ZELKOVA database from source files, or a synthetic one.\nUsage: zelkova-mkdb"},
      {"LC_ALL=ja_JP.UTF-8 ZELKOVA_LOCALE_DIR=/nonexistent", "--seed 3 --source x --out y", 2,
       false, "zelkova-mkdb: --seed goes with --synthetic N\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment + " " + c.arguments);
    const RunResult r = Run(c.environment, c.arguments);
    EXPECT_EQ(r.status, c.status) << r.err;
    const std::string& text = c.toOut ? r.out : r.err;
    // Only the start is compared, so text that follows, such as the reason after "開けません: ", stays
    // free. Output shorter than expected still fails.
    EXPECT_EQ(text.substr(0, c.expected.size()), c.expected) << text;
  }
}

TEST_F(MkdbLocaleTest, MessagesAreInTheLocalesEncoding) {
  if (!HasLocale("ja_JP.EUC-JP")) GTEST_SKIP() << "the locale ja_JP.EUC-JP is not generated";
  // x and y needn't exist, since the clash of options is refused with status 2.
  const RunResult r = Run("LC_ALL=ja_JP.EUC-JP", "--seed 3 --source x --out y");
  EXPECT_EQ(r.status, 2);
  // rfind from position 0 can match only at the very start, so this tests a prefix. The expected
  // text is converted to EUC-JP first because the program's bytes are compared as they are.
  EXPECT_EQ(r.err.rfind(Encoded("zelkova-mkdb: --seed は --synthetic N とともに指定します\n",
                                "EUC-JP"),
                        0),
            0u)
      << r.err;
}

}  // namespace
}  // namespace zelkova::testing
