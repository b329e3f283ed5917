// One table of typed names and their stored forms, shared by the test of
// the horse name dialog's conversion and the tests of zelkova-cli, so that
// both take typed text by the same rule. Texts are UTF-8.
#pragma once

namespace zelkova::testing {

struct TypedNameCase {
  const char* label;
  const char* typed;   // as typed or as an input method commits it
  const char* viewer;  // the name box's stored form (a capital first letter kept, then refused)
  const char* tools;   // the tools' stored form (a capital first letter folded)
};

inline constexpr TypedNameCase kTypedNameCases[] = {
    {"full-width katakana", "アケボノ", "ｱｹﾎﾞﾉ", "ｱｹﾎﾞﾉ"},
    {"hiragana", "はなこ", "ﾊﾅｺ", "ﾊﾅｺ"},
    {"small kana and long sign", "ディープ", "ﾃﾞｨｰﾌﾟ", "ﾃﾞｨｰﾌﾟ"},
    {"hiragana with small kana", "でぃーぷ", "ﾃﾞｨｰﾌﾟ", "ﾃﾞｨｰﾌﾟ"},
    {"katakana vu", "ヴィクトワール", "ｳﾞｨｸﾄﾜｰﾙ", "ｳﾞｨｸﾄﾜｰﾙ"},
    {"stored form", "ｱｹﾎﾞﾉ", "ｱｹﾎﾞﾉ", "ｱｹﾎﾞﾉ"},
    {"full-width Latin", "ｓｉｒｉｕｓ", "sirius", "sirius"},
    {"ascii kept as typed", "Sirius", "Sirius", "sirius"},
    {"mixed", "aＢcガ", "abcｶﾞ", "abcｶﾞ"},
    {"full-width capital first", "Ｓｉｒｉｕｓ", "Sirius", "sirius"},
    {"full-width capital alone", "Ｚ", "Z", "z"},
    {"kanji kept", "青葉", "青葉", "青葉"},
    {"empty", "", "", ""},
};

}  // namespace zelkova::testing
