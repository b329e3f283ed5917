// One table of misspelt beginnings of names (a letter wrong, a letter left
// out, two neighbours swapped, in English and in katakana) and the similar
// names they offer, nearest first, shared by the tests of the core's
// similar names and of zelkova-cli find --suggest. Texts are UTF-8; the
// names are stored forms, the offered ones as they are shown.
#pragma once

#include <vector>

namespace zelkova::testing {

// The stallions of the table's database. None begins with a text of the
// table.
inline const std::vector<const char*> kMisspeltNames = {
    "seattle count", "sea", "star", "northern dancer", "ｼﾝﾎﾞﾘﾙﾄﾞﾙﾌ", "ﾃﾞｨｰﾌﾟｲﾝﾊﾟｸﾄ", "ｵﾙﾌｪｰｳﾞﾙ",
};

struct MisspeltBeginning {
  const char* label;
  const char* typed;
  std::vector<const char*> offered;
};

inline const std::vector<MisspeltBeginning> kMisspeltBeginnings = {
    {"English, a letter wrong", "seattke", {"Seattle Count"}},
    {"English, a letter left out", "seatle", {"Seattle Count"}},
    {"English, a letter left out of a long beginning", "nothern dan", {"Northern Dancer"}},
    {"English, neighbours swapped", "tsar", {"Star"}},
    // The whole name first, then the name that only begins so near.
    {"English, neighbours swapped in a short text", "sae", {"Sea", "Seattle Count"}},
    {"English, neighbours swapped in a beginning", "nrothern", {"Northern Dancer"}},
    {"katakana, a kana wrong", "ｼﾝﾎﾞﾘｽ", {"ｼﾝﾎﾞﾘﾙﾄﾞﾙﾌ"}},
    {"katakana, a kana left out", "ﾃﾞｨｰﾌﾟｲﾊﾟｸ", {"ﾃﾞｨｰﾌﾟｲﾝﾊﾟｸﾄ"}},
    {"katakana, a sound mark left out", "ｼﾝﾎﾘﾙ", {"ｼﾝﾎﾞﾘﾙﾄﾞﾙﾌ"}},
    {"katakana, neighbours swapped", "ｼﾝﾎﾞﾙﾘ", {"ｼﾝﾎﾞﾘﾙﾄﾞﾙﾌ"}},
    {"katakana, neighbours swapped in a short text", "ｵﾌﾙｪｰ", {"ｵﾙﾌｪｰｳﾞﾙ"}},
    // Too far, and a single character that is no beginning.
    {"English, two letters wrong in a short text", "stxz", {}},
    {"a single letter", "x", {}},
};

}  // namespace zelkova::testing
