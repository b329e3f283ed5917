// The tools' conversion of typed names against the table shared with the
// name dialog's test.
#include <gtest/gtest.h>

#include "common/typed_name.h"
#include "database/name_normalize.h"
#include "platform/codec.h"
#include "support/typed_name_cases.h"

namespace zelkova {
namespace {

TEST(TypedNameTest, ToolsFormOfEveryCase) {
  for (const auto& c : testing::kTypedNameCases) {
    std::string sjis;
    ASSERT_TRUE(tools::TypedNameToStored(c.typed, &sjis)) << c.label;
    EXPECT_EQ(SjisToUtf8(sjis), c.tools) << c.label;
    // The dialog's form is the core rule's, the tools' differs at most in a folded first letter.
    EXPECT_EQ(SjisToUtf8(NormalizeTypedName(Utf8ToSjis(c.typed))), c.viewer) << c.label;
  }
}

TEST(TypedNameTest, TextWithoutAShiftJisFormIsRefused) {
  std::string sjis;
  EXPECT_FALSE(tools::TypedNameToStored("\xF0\x9F\x90\x8E", &sjis));  // a horse emoji
  EXPECT_FALSE(tools::TypedNameToStored("\xFF", &sjis));              // not UTF-8
}

}  // namespace
}  // namespace zelkova
