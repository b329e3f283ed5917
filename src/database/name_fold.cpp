#include "database/name_fold.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/sjis_chars.h"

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
constexpr bool LeftOut(char16_t c) {
  return c == 0xA5 || c == 0xB0 || c == 0x20 || c == 0x8145 || c == 0x815B || c == 0x8140;
}

constexpr char16_t Large(char16_t c) {
  return c >= kSmallFirst && c <= kSmallLast ? kLargeOfSmall[c - kSmallFirst] : c;
}

// What the fold does with each byte on its own: kLead for the lead byte of
// a double-byte character, kDrop for a byte left out, otherwise the
// folded character. A table, since the similar names fold every name of a
// category.
constexpr char16_t kLead = 0xFFFF, kDrop = 0xFFFE;
struct CByteFolds {
  char16_t fold[256];
  constexpr CByteFolds() : fold() {
    for (int b = 0; b < 256; ++b) {
      char16_t c = char16_t(b);
      if (b >= 'A' && b <= 'Z') c = char16_t(b - 'A' + 'a');
      if (IsSjisLeadByte(static_cast<unsigned char>(b))) c = kLead;
      fold[b] = LeftOut(char16_t(b)) ? kDrop : c == kLead ? kLead : Large(c);
    }
  }
};
constexpr CByteFolds kByteFolds;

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

}  // namespace

size_t FoldNameInto(std::string_view sjis, char16_t* out, size_t most) {
  const auto* s = reinterpret_cast<const unsigned char*>(sjis.data());
  const size_t size = sjis.size();
  size_t n = 0;
  for (size_t i = 0; i < size && n < most; ++i) {
    const char16_t c = kByteFolds.fold[s[i]];
    if (c == kDrop) continue;
    if (c == kLead) {
      // A lead byte cut off at the end is a character of its own.
      const char16_t whole = i + 1 < size ? char16_t(s[i] << 8 | s[i + 1]) : s[i];
      i += i + 1 < size ? 1 : 0;
      if (!LeftOut(whole)) out[n++] = whole;
    } else if (c == kU && i + 1 < size && s[i + 1] == kVoiced) {
      // ｳﾞ, and ｳﾞ with a vowel: ﾌﾞ, or ﾊﾞ ﾋﾞ ﾍﾞ ﾎﾞ.
      const char16_t row = i + 2 < size ? VoicedRowOf(Large(s[i + 2])) : 0;
      out[n++] = row ? row : char16_t(0xCC);  // ﾌ
      out[n++] = kVoiced;
      i += row ? 2 : 1;
    } else {
      out[n++] = c;
    }
  }
  return n;
}

FoldedName FoldName(std::string_view sjis) {
  FoldedName out(sjis.size(), u'\0');
  out.resize(FoldNameInto(sjis, out.data()));
  return out;
}

Nearness NearnessOf(std::u16string_view typed, std::u16string_view name, int maxEdits) {
  const int over = std::max(maxEdits, -1) + 1;
  const int n = int(typed.size()), m = int(name.size());
  if (maxEdits < 0) return {over, over};
  // Rows of the table of typed[0, i) against name[0, j), three at a time
  // (a swap looks two rows back). Only the cells within maxEdits of the
  // diagonal can stay within the limit; the others count as too far, and
  // the cells just outside that band are kept too far for the next rows.
  constexpr int kStackCells = 64;
  int stackCells[3 * kStackCells];
  std::vector<int> heapCells;
  int* cells = stackCells;
  if (m + 2 > kStackCells) {
    heapCells.assign(3 * size_t(m + 2), over);
    cells = heapCells.data();
  }
  const int width = m + 2 > kStackCells ? m + 2 : kStackCells;
  int* before = cells;             // row i - 2
  int* prev = cells + width;       // row i - 1
  int* row = cells + 2 * width;    // row i
  // Row 0, as far as row 1 reads it; every later row reads only cells that
  // the rows before it wrote.
  for (int j = 0; j <= std::min(m, maxEdits + 1); ++j) prev[j] = std::min(j, over);
  for (int i = 1; i <= n; ++i) {
    const int lo = std::max(1, i - maxEdits), hi = std::min(m, i + maxEdits);
    row[0] = std::min(i, over);
    row[lo - 1] = lo == 1 ? row[0] : over;
    int best = lo == 1 ? row[0] : over;
    for (int j = lo; j <= hi; ++j) {
      int cell = std::min({prev[j - 1] + (typed[i - 1] == name[j - 1] ? 0 : 1), prev[j] + 1,
                           row[j - 1] + 1, over});
      if (i > 1 && j > 1 && typed[i - 1] == name[j - 2] && typed[i - 2] == name[j - 1])
        cell = std::min(cell, before[j - 2] + 1);
      row[j] = cell;
      best = std::min(best, cell);
    }
    if (hi < m) row[hi + 1] = over;
    if (best > maxEdits) return {over, over};
    int* const oldest = before;
    before = prev;
    prev = row;
    row = oldest;
  }
  // prev is the last row: typed whole against each beginning of the name.
  Nearness nearness{std::abs(n - m) <= maxEdits ? std::min(prev[m], over) : over, over};
  for (int j = std::max(0, n - maxEdits); j <= std::min(m, n + maxEdits); ++j)
    nearness.beginning = std::min(nearness.beginning, prev[j]);
  return nearness;
}

int EditDistance(std::u16string_view a, std::u16string_view b, int maxEdits) {
  const int over = std::max(maxEdits, -1) + 1;
  if (maxEdits < 0) return a == b ? 0 : over;
  if (std::abs(int(a.size()) - int(b.size())) > maxEdits) return over;
  return NearnessOf(a, b, maxEdits).whole;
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
