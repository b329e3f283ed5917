// The names like a typed text that no name begins with: the folded
// beginnings first, then the near names, at most twenty, nearest first.
#include "database/similar_names.h"

#include <gtest/gtest.h>

#include "database/typed_lookup.h"
#include "db_test_support.h"
#include "platform/codec.h"
#include "support/misspelt_beginnings.h"

namespace zelkova {
namespace {

using Lines = std::vector<std::string>;

// The names (UTF-8) kept from `names`, in order, as shown (UTF-8, no blank).
Lines Similar(const char* text, const std::vector<const char*>& names) {
  CSimilarNames similar(Utf8ToSjis(text));
  uint32_t pos = 83;
  for (const char* name : names) similar.Consider(Utf8ToSjis(name), pos += 83);
  Lines shown;
  for (const auto& [line, p] : similar.Lines()) shown.push_back(SjisToUtf8(line.substr(1)));
  return shown;
}

const std::vector<const char*> kNames = {
    "ﾃﾞｨｰﾌﾟｲﾝﾊﾟｸﾄ", "ﾃﾞｨｰﾌﾟｽｶｲ", "ﾃﾞｲﾌﾞ", "ｷｯﾄｶｯﾄ", "ｳﾞｨｸﾄﾘｰ", "nijinsky",
    "sea bird", "sea", "seaside", "金色の風", "未登録", ""};

TEST(SimilarNamesTest, FoldedBeginningsFirstThenNearNamesNearestFirst) {
  const struct {
    const char* text;
    Lines shown;
  } cases[] = {
      // Folded beginnings, the closest to the text's length first; then
      // ﾃﾞｲﾌﾞ, one edit away.
      {"ﾃﾞｲﾌﾟ", {"ﾃﾞｨｰﾌﾟｽｶｲ", "ﾃﾞｨｰﾌﾟｲﾝﾊﾟｸﾄ", "ﾃﾞｲﾌﾞ"}},
      {"ｷﾂﾄｶﾂﾄ", {"ｷｯﾄｶｯﾄ"}},
      {"ﾋﾞｸﾄﾘ", {"ｳﾞｨｸﾄﾘｰ"}},
      {"nijinski", {"Nijinsky"}},
      // Then Seaside, whose beginning "seasid" is two edits away.
      {"seabird", {"Sea Bird", "Seaside"}},
      {"Sea Bird", {"Sea Bird", "Seaside"}},  // the capitals folded
      {"sea birt", {"Sea Bird"}},
      {"金色の嵐", {"金色の風"}},
      // Names that begin with the text itself are the lookup's own.
      {"ﾃﾞｨｰﾌﾟ", {"ﾃﾞｲﾌﾞ"}},
      {"se", {}},
      {"zzzz", {}},
      {"ｰ", {}},  // a text that folds to nothing
      {"未登録", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Similar(c.text, kNames), c.shown) << c.text;
}

// A misspelt beginning still offers the name being typed.
TEST(SimilarNamesTest, MisspeltBeginningsOfferTheNameBeingTyped) {
  for (const testing::MisspeltBeginning& c : testing::kMisspeltBeginnings) {
    const Lines offered(c.offered.begin(), c.offered.end());
    EXPECT_EQ(Similar(c.typed, testing::kMisspeltNames), offered) << c.label;
  }
}

// Nearest first; at the same distance whole names before beginnings, and
// beginnings the closer to the text's length the earlier.
TEST(SimilarNamesTest, NearestFirstWholeNamesBeforeBeginnings) {
  const std::vector<const char*> names = {"sea fever", "seas", "sex", "sea", "seattle", "ska"};
  // "sae": "sea" a swap away (whole), "sex" a letter (whole); "seas",
  // "seattle", "seafever" (folded) begin with "sea", the longer the later;
  // "ska" is two away.
  EXPECT_EQ(Similar("sae", names), (Lines{"Sea", "Sex", "Seas", "Seattle", "Sea Fever"}));
  // "seatlle": the whole "seattle" is two edits away, its beginning one.
  EXPECT_EQ(Similar("seatlle", names), (Lines{"Seattle"}));
}

TEST(SimilarNamesTest, AtMostTwentyTheNearestKept) {
  // "bx" against b, ba .. bz: every one an edit away but for "bxa", two.
  std::vector<std::string> storage = {"bxa", "b"};
  for (char c = 'z'; c >= 'a'; --c) storage.push_back(std::string("b") + c);
  std::vector<const char*> names;
  for (const std::string& s : storage) names.push_back(s.c_str());
  Lines expected = {"B"};
  for (char c = 'a'; c <= 's'; ++c) expected.push_back(std::string("B") + c);
  EXPECT_EQ(Similar("bx", names), expected);  // "bxa" begins with the text
  EXPECT_EQ(expected.size(), kMostSimilarNames);
}

TEST(SimilarNamesTest, PositionZeroIsNeverKept) {
  CSimilarNames similar("sea birt");
  similar.Consider("sea bird", 0);
  EXPECT_TRUE(similar.Lines().empty());
  similar.Consider("sea bird", 83);
  EXPECT_EQ(similar.Lines(), (std::vector<std::pair<std::string, uint32_t>>{{" Sea Bird", 83}}));
}

class SimilarNamesFileTest : public test::DocTest {};

TEST_F(SimilarNamesFileTest, EveryRecordOfTheCategoryIsLookedAt) {
  // More than one block of the scan, the near name last in the file.
  for (int i = 0; i < 2000; ++i) m_builder.AddHorse(1, "mare " + std::to_string(i));
  m_builder.AddHorse(1, "\xB7\xAF\xC4\xB6\xAF\xC4");  // ｷｯﾄｶｯﾄ
  m_builder.AddHorse(0, "\xB7\xAF\xC4");              // ｷｯﾄ, another category
  WriteDatabase();
  CCandidateVector lines;
  const LookupResult result =
      ListSimilarNames(TypedLookup{m_strData, kBroodmare, "\xB7\xC2\xC4"}, lines);  // ｷﾂﾄ
  EXPECT_EQ(result.m_status, LookupStatus::kDone);
  EXPECT_EQ(result.m_nSimilar, 1u);
  EXPECT_FALSE(result.m_bReadFailed);
  EXPECT_EQ(lines.m_lines, (std::vector<std::pair<std::string, uint32_t>>{
                               {" \xB7\xAF\xC4\xB6\xAF\xC4", Pos(1, "\xB7\xAF\xC4\xB6\xAF\xC4")}}));
  lines = CCandidateVector();
  ListSimilarNames(TypedLookup{m_strData, kBroodmare, "mare 1999x"}, lines);
  EXPECT_EQ(lines.m_lines.size(), kMostSimilarNames);
  EXPECT_EQ(lines.m_lines[0].first, " Mare 1999");
}

}  // namespace
}  // namespace zelkova
