// The stored forms a shown name can come from.
#include "database/shown_name.h"

#include <gtest/gtest.h>

#include "platform/codec.h"

namespace zelkova {
namespace {

TEST(ShownNameTest, StoredFormsLikelierFirst) {
  const struct {
    const char* shown;  // UTF-8
    std::vector<const char*> stored;
  } cases[] = {
      {"Sea High", {"sea high"}},
      {"Take a Chance", {"take a chance"}},
      {"A.B. Star", {"a.b. star"}},
      {"Ｓｅａ　Ｈｉｇｈ", {"sea high"}},
      {"Sky. VIII", {"sky. viii", "sky.Ⅷ"}},
      {"Blue Sky II", {"blue sky ii", "blue skyⅡ"}},
      {"Blue Sky Ii", {"blue sky ii", "blue skyⅡ"}},
      {"Sky.Ⅷ", {"sky.Ⅷ"}},
      {"ﾛｰﾏ II", {"ﾛｰﾏ II", "ﾛｰﾏⅡ"}},
      {"ローマ II", {"ﾛｰﾏ II", "ﾛｰﾏⅡ"}},
      {"ﾃﾞｨｰﾌﾟ", {"ﾃﾞｨｰﾌﾟ"}},
      {"sea high", {"sea high"}},
      {"Bold Ruler X", {"bold ruler x", "bold rulerⅩ"}},
      {"Xi", {"xi"}},              // a numeral needs a blank before it
      {"Rex XI", {"rex xi"}},      // and to be one of I to X
      {"金色のＡ", {"金色のＡ"}},  // kanji names as written
      {"", {""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (const char* s : c.stored) expected.push_back(Utf8ToSjis(s));
    EXPECT_EQ(StoredFormsOfShownName(Utf8ToSjis(c.shown)), expected) << c.shown;
  }
}

}  // namespace
}  // namespace zelkova
