// The forgiving comparison of names: the fold and the edit distance in one
// table, each pair as the typed text and a stored name.
#include "database/name_fold.h"

#include <gtest/gtest.h>

#include "platform/codec.h"

namespace zelkova {
namespace {

constexpr int kFar = 4;

struct FoldCase {
  const char* label;
  const char* typed;   // UTF-8
  const char* stored;  // UTF-8
  int distance;        // edits between the folded forms; 0: the same once folded; kFar: more than 3
  bool near;           // within NearEdits of the typed text's folded length
};

const FoldCase kFoldCases[] = {
    {"small ya", "ｼﾔﾄﾙ", "ｼｬﾄﾙ", 0, true},
    {"small tsu", "ｷﾂﾄｶﾂﾄ", "ｷｯﾄｶｯﾄ", 0, true},
    {"small vowels", "ﾌｱｲﾝﾓｰｼｮﾝ", "ﾌｧｲﾝﾓｰｼｮﾝ", 0, true},
    {"every small kana", "ｱｲｳｴｵﾂﾔﾕﾖ", "ｧｨｩｪｫｯｬｭｮ", 0, true},
    {"no prolonged-sound mark", "ﾃﾞｨﾌﾟ", "ﾃﾞｨｰﾌﾟ", 0, true},
    {"no mark, large kana", "ﾃﾞｲﾌﾟｲﾝﾊﾟｸﾄ", "ﾃﾞｨｰﾌﾟｲﾝﾊﾟｸﾄ", 0, true},
    {"no middle dot", "ｼﾞｮﾝﾍﾝﾘ", "ｼﾞｮﾝ･ﾍﾝﾘｰ", 0, true},
    {"no blank", "seabird", "sea bird", 0, true},
    {"capitals", "Sea Bird", "sea bird", 0, true},
    {"vu as bu", "ﾌﾞﾙｶﾝ", "ｳﾞﾙｶﾝ", 0, true},
    {"vu-a as ba", "ﾊﾞｲｽ", "ｳﾞｧｲｽ", 0, true},
    {"vu-i as bi", "ﾋﾞｸﾄﾘｰ", "ｳﾞｨｸﾄﾘｰ", 0, true},
    {"vu-e as be", "ﾍﾞﾙﾃﾞ", "ｳﾞｪﾙﾃﾞ", 0, true},
    {"vu-o as bo", "ﾎﾞﾙﾌ", "ｳﾞｫﾙﾌ", 0, true},
    {"vu with a large vowel", "ｳﾞｨｸﾄﾘ", "ｳﾞｲｸﾄﾘ", 0, true},
    {"vu-u stays bu-u", "ﾌﾞｳ", "ｳﾞｩ", 0, true},
    {"kanji with a full-width blank and dot", "金色風", "金色　・風", 0, true},
    {"English, one letter wrong", "nijinski", "nijinsky", 1, true},
    {"English, one letter left out", "northen dancer", "northern dancer", 1, true},
    {"English, two letters", "sunday", "monday", 2, true},
    {"English, two letters in a short name", "sundy", "mondy", 2, false},
    {"English, far", "abcdefgh", "hgfedcba", kFar, false},
    {"katakana, one kana wrong", "ﾄｳｶｲﾃｲｵﾝ", "ﾄｳｶｲﾃｲｵｰ", 1, true},
    {"katakana, sound mark counts", "ｶﾘ", "ｶﾞﾘ", 1, true},
    {"katakana, small kana and one wrong", "ｷﾀｻﾝﾌﾞﾗｸ", "ｷﾀｻﾝﾌﾞﾗｯｸ", 1, true},
    {"kanji, one character wrong", "金色の嵐", "金色の風", 1, true},
    {"kanji, one character more", "青葉", "青葉賞", 1, true},
    {"kanji, two characters wrong", "金銀の嵐", "金色の風", 2, false},
    {"full-width katakana of a kanji name", "アイ", "ア", 1, true},
    {"nothing near", "zzzz", "sea", kFar, false},
    {"English, neighbours swapped", "tsar", "star", 1, true},
    {"English, neighbours swapped and a letter wrong", "nrothern dancre", "northern dancer", 2, true},
    {"katakana, neighbours swapped", "ﾃﾞｨｰﾌﾟﾝｲﾊﾟｸﾄ", "ﾃﾞｨｰﾌﾟｲﾝﾊﾟｸﾄ", 1, true},
    // A swapped pair is not edited again: "ca" to "abc" takes three.
    {"a swapped pair edited again", "ca", "abc", 3, false},
};

TEST(NameFoldTest, FoldAndDistanceOfEveryCase) {
  for (const FoldCase& c : kFoldCases) {
    SCOPED_TRACE(c.label);
    const std::string typed = Utf8ToSjis(c.typed), stored = Utf8ToSjis(c.stored);
    const int limit = NearEdits(FoldName(typed).size());
    // Past the limit the distance is counted as limit + 1.
    const int expected = c.distance > limit ? limit + 1 : c.distance;
    EXPECT_EQ(NameDistance(typed, stored, limit), expected);
    EXPECT_EQ(NameDistance(stored, typed, limit), expected);
    EXPECT_EQ(NameDistance(typed, stored, 3), c.distance);
    EXPECT_EQ(c.distance <= limit, c.near);
    EXPECT_EQ(FoldName(typed) == FoldName(stored), c.distance == 0);
  }
}

// The nearness of a typed text to a whole name and to its nearest
// beginning, of the folded forms.
TEST(NameFoldTest, NearnessToTheWholeNameAndToItsNearestBeginning) {
  const struct {
    const char* typed;
    const char* name;
    int maxEdits;
    int whole, beginning;  // maxEdits + 1: farther
  } cases[] = {
      {"seatle", "seattle count", 2, 3, 1},   // a letter left out of the beginning
      {"seattke", "seattle count", 2, 3, 1},  // a letter wrong
      {"seaattle", "seattle count", 2, 3, 1}, // a letter too many
      {"sae", "sea", 1, 1, 1},                // neighbours swapped
      {"sae", "seattle", 1, 2, 1},
      {"sea", "seattle", 1, 2, 0},            // a beginning as it stands
      {"sea", "seattle", 0, 1, 0},
      {"seattle", "sea", 4, 4, 4},            // the name shorter than the text
      {"ｼﾝﾎﾘ", "ｼﾝﾎﾞﾘﾙﾄﾞﾙﾌ", 1, 2, 1},        // a sound mark left out
      {"abc", "xyz", 2, 3, 3},
      {"", "abc", 1, 2, 0},
      {"abc", "", 1, 2, 2},
      {"abc", "abc", -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.name + " / " + std::to_string(c.maxEdits));
    const Nearness near =
        NearnessOf(FoldName(Utf8ToSjis(c.typed)), FoldName(Utf8ToSjis(c.name)), c.maxEdits);
    EXPECT_EQ(near.whole, c.whole);
    EXPECT_EQ(near.beginning, c.beginning);
  }
}

TEST(NameFoldTest, FoldWritesTheLargeFormsAndLeavesOutTheSigns) {
  EXPECT_EQ(FoldName(Utf8ToSjis("ｳﾞｨｸﾄﾘｰ･ｼｬｲﾝ")), FoldName(Utf8ToSjis("ﾋﾞｸﾄﾘｼﾔｲﾝ")));
  EXPECT_EQ(FoldName(Utf8ToSjis("ﾋﾞｸﾄﾘｼﾔｲﾝ")),
            (FoldedName{0xCB, 0xDE, 0xB8, 0xC4, 0xD8, 0xBC, 0xD4, 0xB2, 0xDD}));
  EXPECT_EQ(FoldName(Utf8ToSjis("金 ")), FoldedName{0x8BE0});  // one character, the blank left out
  EXPECT_EQ(FoldName("\x82"), FoldedName{0x82});  // a lead byte cut off at the end
  EXPECT_EQ(FoldName(""), FoldedName{});
}

TEST(NameFoldTest, NearEditsGrowsWithTheLength) {
  const struct {
    size_t characters;
    int edits;
  } cases[] = {{0, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {25, 3}};
  for (const auto& c : cases) EXPECT_EQ(NearEdits(c.characters), c.edits) << c.characters;
}

}  // namespace
}  // namespace zelkova
