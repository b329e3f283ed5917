#include "database/name_normalize.h"

#include <cstdint>

#include "platform/sjis_chars.h"

namespace zelkova {
namespace {

// Half-width forms of the full-width katakana 0x8340 to 0x8396, in code
// order; "" where there is none (the character is then kept).
constexpr const char* kHalfKatakana[] = {
    "\xA7",      // 8340 ァ
    "\xB1",      // 8341 ア
    "\xA8",      // 8342 ィ
    "\xB2",      // 8343 イ
    "\xA9",      // 8344 ゥ
    "\xB3",      // 8345 ウ
    "\xAA",      // 8346 ェ
    "\xB4",      // 8347 エ
    "\xAB",      // 8348 ォ
    "\xB5",      // 8349 オ
    "\xB6",      // 834A カ
    "\xB6\xDE",  // 834B ガ
    "\xB7",      // 834C キ
    "\xB7\xDE",  // 834D ギ
    "\xB8",      // 834E ク
    "\xB8\xDE",  // 834F グ
    "\xB9",      // 8350 ケ
    "\xB9\xDE",  // 8351 ゲ
    "\xBA",      // 8352 コ
    "\xBA\xDE",  // 8353 ゴ
    "\xBB",      // 8354 サ
    "\xBB\xDE",  // 8355 ザ
    "\xBC",      // 8356 シ
    "\xBC\xDE",  // 8357 ジ
    "\xBD",      // 8358 ス
    "\xBD\xDE",  // 8359 ズ
    "\xBE",      // 835A セ
    "\xBE\xDE",  // 835B ゼ
    "\xBF",      // 835C ソ
    "\xBF\xDE",  // 835D ゾ
    "\xC0",      // 835E タ
    "\xC0\xDE",  // 835F ダ
    "\xC1",      // 8360 チ
    "\xC1\xDE",  // 8361 ヂ
    "\xAF",      // 8362 ッ
    "\xC2",      // 8363 ツ
    "\xC2\xDE",  // 8364 ヅ
    "\xC3",      // 8365 テ
    "\xC3\xDE",  // 8366 デ
    "\xC4",      // 8367 ト
    "\xC4\xDE",  // 8368 ド
    "\xC5",      // 8369 ナ
    "\xC6",      // 836A ニ
    "\xC7",      // 836B ヌ
    "\xC8",      // 836C ネ
    "\xC9",      // 836D ノ
    "\xCA",      // 836E ハ
    "\xCA\xDE",  // 836F バ
    "\xCA\xDF",  // 8370 パ
    "\xCB",      // 8371 ヒ
    "\xCB\xDE",  // 8372 ビ
    "\xCB\xDF",  // 8373 ピ
    "\xCC",      // 8374 フ
    "\xCC\xDE",  // 8375 ブ
    "\xCC\xDF",  // 8376 プ
    "\xCD",      // 8377 ヘ
    "\xCD\xDE",  // 8378 ベ
    "\xCD\xDF",  // 8379 ペ
    "\xCE",      // 837A ホ
    "\xCE\xDE",  // 837B ボ
    "\xCE\xDF",  // 837C ポ
    "\xCF",      // 837D マ
    "\xD0",      // 837E ミ
    "",          // 837F (no character)
    "\xD1",      // 8380 ム
    "\xD2",      // 8381 メ
    "\xD3",      // 8382 モ
    "\xAC",      // 8383 ャ
    "\xD4",      // 8384 ヤ
    "\xAD",      // 8385 ュ
    "\xD5",      // 8386 ユ
    "\xAE",      // 8387 ョ
    "\xD6",      // 8388 ヨ
    "\xD7",      // 8389 ラ
    "\xD8",      // 838A リ
    "\xD9",      // 838B ル
    "\xDA",      // 838C レ
    "\xDB",      // 838D ロ
    "",          // 838E ヮ (no half-width form)
    "\xDC",      // 838F ワ
    "",          // 8390 ヰ (no half-width form)
    "",          // 8391 ヱ (no half-width form)
    "\xA6",      // 8392 ヲ
    "\xDD",      // 8393 ン
    "\xB3\xDE",  // 8394 ヴ
    "",          // 8395 ヵ (no half-width form)
    "",          // 8396 ヶ (no half-width form)
};
constexpr unsigned kKatakanaFirst = 0x8340, kKatakanaLast = 0x8396;
static_assert(sizeof(kHalfKatakana) / sizeof(kHalfKatakana[0]) == kKatakanaLast - kKatakanaFirst + 1);
constexpr unsigned kHiraganaFirst = 0x829F, kHiraganaLast = 0x82F1;  // ぁ .. ん

// Full-width signs of the kana block with a half-width form.
struct CSignForm {
  unsigned code;
  char half;
};
constexpr CSignForm kSigns[] = {
    {0x8140, ' '},     // 全角空白
    {0x8141, '\xA4'},  // 、
    {0x8142, '\xA1'},  // 。
    {0x8145, '\xA5'},  // ・
    {0x814A, '\xDE'},  // ゛
    {0x814B, '\xDF'},  // ゜
    {0x815B, '\xB0'},  // ー
    {0x8175, '\xA2'},  // 「
    {0x8176, '\xA3'},  // 」
};

// The full-width katakana code of a hiragana: the two rows run in step,
// except that the katakana row skips 0x837F.
unsigned KatakanaOfHiragana(unsigned code) {
  unsigned i = code - kHiraganaFirst;
  return kKatakanaFirst + i + (i >= 0x3F ? 1 : 0);
}

// Appends the stored form of one double-byte character; false when it has none.
bool AppendDoubleByte(unsigned code, std::string* out) {
  if (code >= kHiraganaFirst && code <= kHiraganaLast) code = KatakanaOfHiragana(code);
  if (code >= kKatakanaFirst && code <= kKatakanaLast) {
    const char* half = kHalfKatakana[code - kKatakanaFirst];
    if (*half == '\0') return false;
    out->append(half);
    return true;
  }
  if (code >= 0x824F && code <= 0x8258) {  // ０ .. ９
    out->push_back(char('0' + (code - 0x824F)));
    return true;
  }
  if (code >= 0x8260 && code <= 0x8279) {  // Ａ .. Ｚ
    out->push_back(char('a' + (code - 0x8260)));
    return true;
  }
  if (code >= 0x8281 && code <= 0x829A) {  // ａ .. ｚ
    out->push_back(char('a' + (code - 0x8281)));
    return true;
  }
  for (const CSignForm& s : kSigns) {
    if (s.code == code) {
      out->push_back(s.half);
      return true;
    }
  }
  return false;
}

// Kanji: the double-byte rows from lead byte 0x88 on, except the NEC/IBM
// signs and numerals at 0xFA40 to 0xFA5B (Ⅰ, ⅰ and the like).
bool IsKanji(unsigned code) {
  if (code >= 0xFA40 && code <= 0xFA5B) return false;
  const unsigned char lead = static_cast<unsigned char>(code >> 8);
  return IsSjisLeadByte(lead) && lead >= 0x88;
}

// A name written in kanji is kept as written, kana and letters included:
// 金色の風 must not become 金色ﾉ風.
bool HasKanji(std::string_view sjis) {
  for (size_t i = 0; i < sjis.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(sjis[i]);
    if (!IsSjisLeadByte(b) || i + 1 >= sjis.size()) continue;
    if (IsKanji((unsigned(b) << 8) | static_cast<unsigned char>(sjis[i + 1]))) return true;
    ++i;
  }
  return false;
}

// Ａ .. Ｚ in Shift-JIS: 0x82 0x60 .. 0x82 0x79.
bool IsFullWidthCapital(std::string_view sjis, size_t i) {
  return i + 1 < sjis.size() && static_cast<unsigned char>(sjis[i]) == 0x82 &&
         static_cast<unsigned char>(sjis[i + 1]) >= 0x60 &&
         static_cast<unsigned char>(sjis[i + 1]) <= 0x79;
}

}  // namespace

std::string NormalizeName(std::string_view sjis) {
  if (HasKanji(sjis)) return std::string(sjis);
  std::string out;
  out.reserve(sjis.size());
  for (size_t i = 0; i < sjis.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(sjis[i]);
    if (IsSjisLeadByte(b) && i + 1 < sjis.size()) {
      unsigned code = (unsigned(b) << 8) | static_cast<unsigned char>(sjis[i + 1]);
      if (!AppendDoubleByte(code, &out)) out.append(sjis.substr(i, 2));
      ++i;
    } else if (b >= 'A' && b <= 'Z') {
      out.push_back(char(b - 'A' + 'a'));
    } else {
      out.push_back(char(b));
    }
  }
  return out;
}

std::string NormalizeTypedName(std::string_view sjis) {
  // ASCII passes as typed; every run of other characters is normalised.
  std::string out;
  std::string run;
  size_t i = 0;
  if (IsFullWidthCapital(sjis, 0)) {
    out += static_cast<char>('A' + (static_cast<unsigned char>(sjis[1]) - 0x60));
    i = 2;
  }
  for (; i < sjis.size(); ++i) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (b < 0x80) {
      out += NormalizeName(run);
      run.clear();
      out += sjis[i];
      continue;
    }
    run += sjis[i];
    if (IsSjisLeadByte(b) && i + 1 < sjis.size()) run += sjis[++i];
  }
  return out + NormalizeName(run);
}

}  // namespace zelkova
