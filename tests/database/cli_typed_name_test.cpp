// zelkova-cli takes typed names by the name dialog's rule: full-width
// katakana and hiragana, full-width Latin and a capital first letter find
// what their stored forms find, for find and --name alike.
#include <gtest/gtest.h>

#include <set>

#include "db_test_support.h"
#include "platform/codec.h"
#include "support/run_cli.h"
#include "support/typed_name_cases.h"

namespace zelkova {
namespace {

using zelkova::testing::kTypedNameCases;
using zelkova::testing::RunResult;

class CliTypedNameTest : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    std::set<std::string> names;
    for (const auto& c : kTypedNameCases)
      if (*c.tools) names.insert(Utf8ToSjis(c.tools));
    uint16_t year = 2000;
    for (const std::string& name : names) m_builder.AddHorse(0, name, year++);
    WriteDatabase();
  }

  RunResult Run(const std::string& arguments) {
    return zelkova::testing::RunCli(arguments + " --settings '" + m_strRoot +
                                        "/ZELKOVA.INI' --data-dir '" + m_strData + "'",
                                    m_strRoot + "/stderr.txt");
  }
};

TEST_F(CliTypedNameTest, TypedFormsFindWhatTheStoredFormFinds) {
  for (const auto& c : kTypedNameCases) {
    if (!*c.typed) continue;
    const std::string pos = std::to_string(Pos(0, Utf8ToSjis(c.tools)));
    const RunResult stored = Run(std::string("find 0 '") + c.tools + "'");
    const RunResult typed = Run(std::string("find 0 '") + c.typed + "'");
    EXPECT_EQ(typed.status, 0) << c.label << "\n" << typed.err;
    EXPECT_EQ(typed.out, stored.out) << c.label;
    EXPECT_NE(typed.out.find("exact: " + pos + "\n"), std::string::npos) << c.label << typed.out;

    const RunResult byName = Run(std::string("pedigree 0 --generations 2 --name '") + c.typed + "'");
    EXPECT_EQ(byName.status, 0) << c.label << "\n" << byName.err;
    EXPECT_EQ(byName.out.rfind("0\t", 0), 0u) << c.label;
    EXPECT_NE(byName.out.find("\t" + pos + "\t"), std::string::npos) << c.label << byName.out;
  }
}

TEST_F(CliTypedNameTest, TheBeginningOfANameTypedInHiraganaListsItsKatakanaNames) {
  // でぃ is the beginning of ﾃﾞｨｰﾌﾟ only; the kanji name is not listed.
  const RunResult r = Run("find 0 でぃ");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("ﾃﾞｨｰﾌﾟ"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("青葉"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ｱｹﾎﾞﾉ"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zelkova
