#include "database/name_fold.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/codec.h"

namespace zelkova {

namespace {

// Half-width kana bytes the fold looks at.
constexpr char16_t kSmallFirst = 0xA7, kSmallLast = 0xAF;  // ｧ .. ｯ
// The large forms of ｧ ｨ ｩ ｪ ｫ ｬ ｭ ｮ ｯ, in that (code) order.
constexpr char16_t kLargeOfSmall[] = {0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xD4, 0xD5, 0xD6, 0xC2};
static_assert(sizeof kLargeOfSmall / sizeof kLargeOfSmall[0] == kSmallLast - kSmallFirst + 1);
constexpr char16_t kU = 0xB3;       // ｳ
constexpr char16_t kVoiced = 0xDE;  // ﾞ

// Characters the fold leaves out: ･ ｰ the blank, and the full-width ・ ー
// and blank.
bool LeftOut(char16_t c) {
  return c == 0xA5 || c == 0xB0 || c == 0x20 || c == 0x8145 || c == 0x815B || c == 0x8140;
}

char16_t Large(char16_t c) {
  return c >= kSmallFirst && c <= kSmallLast ? kLargeOfSmall[c - kSmallFirst] : c;
}

// The voiced row ﾊﾞ ﾋﾞ ﾍﾞ ﾎﾞ that ｳﾞ followed by (the large form of) a
// vowel stands for; 0 for the vowels without one and other characters.
char16_t VoicedRowOf(char16_t vowel) {
  switch (vowel) {
    case 0xB1: return 0xCA;  // ｱ: ﾊ
    case 0xB2: return 0xCB;  // ｲ: ﾋ
    case 0xB4: return 0xCD;  // ｴ: ﾍ
    case 0xB5: return 0xCE;  // ｵ: ﾎ
    default: return 0;
  }
}

// The character at byte i of a Shift-JIS text and its length in bytes.
char16_t CharacterAt(std::string_view s, size_t i, size_t* length) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (IsSjisLeadByte(b) && i + 1 < s.size()) {
    *length = 2;
    return char16_t(b << 8 | static_cast<unsigned char>(s[i + 1]));
  }
  *length = 1;
  return b;
}

}  // namespace

size_t FoldNameInto(std::string_view sjis, char16_t* out) {
  size_t n = 0;
  for (size_t i = 0, length = 0; i < sjis.size(); i += length) {
    const char16_t c = CharacterAt(sjis, i, &length);
    if (LeftOut(c)) continue;
    if (c >= 'A' && c <= 'Z') {
      out[n++] = char16_t(c - 'A' + 'a');
    } else if (c == kU && i + 1 < sjis.size() && static_cast<unsigned char>(sjis[i + 1]) == kVoiced) {
      // ｳﾞ, and ｳﾞ with a vowel: ﾌﾞ, or ﾊﾞ ﾋﾞ ﾍﾞ ﾎﾞ.
      const char16_t row =
          i + 2 < sjis.size() ? VoicedRowOf(Large(static_cast<unsigned char>(sjis[i + 2]))) : 0;
      out[n++] = row ? row : char16_t(0xCC);  // ﾌ
      out[n++] = kVoiced;
      length = row ? 3 : 2;
    } else {
      out[n++] = Large(c);
    }
  }
  return n;
}

FoldedName FoldName(std::string_view sjis) {
  FoldedName out(sjis.size(), u'\0');
  out.resize(FoldNameInto(sjis, out.data()));
  return out;
}

int EditDistance(std::u16string_view a, std::u16string_view b, int maxEdits) {
  const int over = maxEdits + 1;
  const int n = int(a.size()), m = int(b.size());
  if (maxEdits < 0) return a == b ? 0 : over;
  if (std::abs(n - m) > maxEdits) return over;
  // One row of the table at a time; only the cells within maxEdits of the
  // diagonal can stay within the limit, the others count as too far.
  constexpr int kStackCells = 64;
  int stackCells[2 * kStackCells];
  std::vector<int> heapCells;
  int* prev = stackCells;
  int* row = stackCells + kStackCells;
  if (m + 1 > kStackCells) {
    heapCells.assign(2 * size_t(m + 1), 0);
    prev = heapCells.data();
    row = prev + m + 1;
  }
  for (int j = 0; j <= m; ++j) prev[j] = std::min(j, over);
  for (int i = 1; i <= n; ++i) {
    const int lo = std::max(1, i - maxEdits), hi = std::min(m, i + maxEdits);
    row[0] = std::min(i, over);
    if (lo > 1) row[lo - 1] = over;
    int best = lo == 1 ? row[0] : over;
    for (int j = lo; j <= hi; ++j) {
      const int replace = prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      const int cell = std::min({replace, prev[j] + 1, row[j - 1] + 1, over});
      row[j] = cell;
      best = std::min(best, cell);
    }
    if (hi < m) row[hi + 1] = over;
    if (best > maxEdits) return over;
    std::swap(prev, row);
  }
  return std::min(prev[m], over);
}

int NameDistance(std::string_view a, std::string_view b, int maxEdits) {
  return EditDistance(FoldName(a), FoldName(b), maxEdits);
}

int NearEdits(size_t characters) {
  if (characters <= 5) return 1;
  if (characters <= 10) return 2;
  return 3;
}

}  // namespace zelkova
