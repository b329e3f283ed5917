// zelkova-cli in the user's locale: messages and help in Japanese under a
// Japanese locale (English otherwise), arguments read and text written in
// the locale's encoding (EUC-JP here), raw Shift-JIS with --sjis and json
// in UTF-8 whatever the locale. A locale the machine lacks skips its test
// (scripts/setup.sh test generates ja_JP.UTF-8 and ja_JP.EUC-JP).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "dbbuild/db_builder.h"
#include "platform/codec.h"
#include "support/encoded_text.h"
#include "support/locales.h"
#include "support/run_cli.h"

namespace zelkova::testing {
namespace {

namespace fs = std::filesystem;

class CliLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "cli_locale_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    fs::create_directory(m_dir / "data");
    build::CDatabaseBuilder db;
    db.AddHorse(0, "sea bird", 1990);
    db.AddHorse(2, Utf8ToSjis("ﾃﾞｨｰﾌﾟ"), 2002, "sea bird");
    std::string error;
    ASSERT_TRUE(db.Write((m_dir / "data").string(), &error)) << error;
    m_nDeep = db.PositionOf(2, Utf8ToSjis("ﾃﾞｨｰﾌﾟ"));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  // Runs zelkova-cli with `arguments` (bytes as given) under `environment`.
  RunResult Run(const std::string& environment, const std::string& arguments) {
    return RunProgram("tools/zelkova-cli",
                      arguments + " --settings '" + (m_dir / "CLI.INI").string() +
                          "' --data-dir '" + (m_dir / "data").string() + "'",
                      (m_dir / "stderr.txt").string(),
                      "env -u LANGUAGE -u LC_MESSAGES -u LANG " + environment);
  }

  fs::path m_dir;
  uint32_t m_nDeep = 0;
};

TEST_F(CliLocaleTest, MessagesAndHelpAreJapaneseUnderAJapaneseLocale) {
  if (!HasLocale("ja_JP.UTF-8")) GTEST_SKIP() << "the locale ja_JP.UTF-8 is not generated";
  const struct {
    const char* environment;
    const char* arguments;
    int status;
    bool toOut;
    const char* expected;  // the start of the stream
  } cases[] = {
      {"LC_ALL=ja_JP.UTF-8", "fnd 0 a", 2, false,
       "zelkova-cli: 'fnd' というコマンドはありません。'find' のことですか\n"
       "使い方は 'zelkova-cli --help' で表示されます。\n"},
      {"LANG=ja_JP.UTF-8", "find 0 zz", 1, false,
       "zelkova-cli: 'zz' で始まる種牡馬の馬名はありません\n"},
      {"LC_ALL=ja_JP.UTF-8", "pedigree 0 --pos 83 --generations 13", 2, false,
       "zelkova-cli: --generations: '13' は 2 から 12 までの数ではありません\n"
       "使い方は 'zelkova-cli pedigree --help' で表示されます。\n"},
      {"LC_ALL=ja_JP.UTF-8", "find --help", 0, true,
       "入力した馬名の候補を表示する\n使い方: zelkova-cli find [OPTIONS] CATEGORY TEXT\n\n引数:\n"},
      // English elsewhere, and where the catalogue folder named holds none.
      {"LC_ALL=C", "fnd 0 a", 2, false,
       "zelkova-cli: 'fnd' is not a command; did you mean 'find'?\n"
       "Run 'zelkova-cli --help' for the usage.\n"},
      {"LC_ALL=C.UTF-8", "find --help", 0, true,
       "list the candidates for a typed name\nUsage: zelkova-cli find [OPTIONS] CATEGORY TEXT\n"},
      {"LC_ALL=ja_JP.UTF-8 ZELKOVA_LOCALE_DIR=/nonexistent", "find 0 zz", 1, false,
       "zelkova-cli: no stallion name begins with 'zz'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.environment) + " " + c.arguments);
    const RunResult r = Run(c.environment, c.arguments);
    EXPECT_EQ(r.status, c.status) << r.err;
    const std::string& text = c.toOut ? r.out : r.err;
    EXPECT_EQ(text.substr(0, std::string(c.expected).size()), c.expected) << text;
  }
  // The reason of a failed write comes from the system in Japanese too.
  const RunResult full = Run("LC_ALL=ja_JP.UTF-8", "find 2 ﾃﾞ >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err.rfind("zelkova-cli: 出力を書き込めません: ", 0), 0u) << full.err;
}

TEST_F(CliLocaleTest, ArgumentsAndTextAreInTheLocalesEncoding) {
  if (!HasLocale("ja_JP.EUC-JP")) GTEST_SKIP() << "the locale ja_JP.EUC-JP is not generated";
  const char* eucjp = "LC_ALL=ja_JP.EUC-JP";
  const auto euc = [](const std::string& utf8) { return Encoded(utf8, "EUC-JP"); };
  const std::string position = std::to_string(m_nDeep);
  // The category word and the name typed in EUC-JP; the list in EUC-JP.
  RunResult r = Run(eucjp, "find '" + euc("現役馬") + "' '" + euc("ディー") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, euc(position + "\tﾃﾞｨｰﾌﾟ\nexact: none\n"));
  // --sjis: the stored bytes; json: UTF-8.
  r = Run(eucjp, "find '" + euc("現役馬") + "' '" + euc("ディー") + "' --sjis");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, position + "\t" + Utf8ToSjis("ﾃﾞｨｰﾌﾟ") + "\nexact: none\n");
  r = Run(eucjp, "pedigree 2 --name '" + euc("ディープ") + "' --format json --generations 2");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"name\":\"ﾃﾞｨｰﾌﾟ\",\"year\":2002", 0), 0u) << r.out;
  // A message with a name in it, in Japanese and EUC-JP.
  r = Run(eucjp, "find '" + euc("現役馬") + "' '" + euc("ゼロ") + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, euc("zelkova-cli: 'ゼロ' で始まる現役馬の馬名はありません\n"));
  // UTF-8 bytes are no EUC-JP text.
  r = Run(eucjp, "find 2 'ディープ'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(euc("ロケールの文字コード EUC-JP の文字列ではありません")),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace zelkova::testing
