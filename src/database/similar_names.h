// The names like a typed text that no name begins with, for "もしかして"
// under the candidate list and zelkova-cli find --suggest: the names within
// a few edits (NearEdits, and fewer edits than the text has characters) of
// the text, or whose beginning is, all compared in their folded forms
// (name_fold.h), so that a misspelt beginning still finds the name being
// typed. Nearest first; at the same distance a whole name before a name
// that only begins so, and beginnings closest to the text's length first.
// At most kMostSimilarNames in all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/name_fold.h"

namespace zelkova {

inline constexpr size_t kMostSimilarNames = 20;

class CSimilarNames {
 public:
  // `text` is the typed text in stored form, as FindHorse takes it.
  explicit CSimilarNames(std::string_view text);

  // Looks at one stored name of the category and its record position. Not
  // kept: position 0, "未登録", an empty name and a name that begins with
  // the text itself (those are the lookup's own candidates).
  void Consider(std::string_view name, uint32_t pos);

  // The names kept, as candidate lines (a blank and the display name, with
  // the record position), in the order to show them.
  std::vector<std::pair<std::string, uint32_t>> Lines() const;

 private:
  // What a kept name is ordered by: its edits from the text, whether only
  // a beginning is that near (0 the whole name, 1 a beginning), how many
  // characters its length is off the text's, its stored name and position.
  struct CKept {
    int edits;
    int beginning;
    int lengthOff;
    std::string name;
    uint32_t pos;
    bool operator<(const CKept& other) const;
  };
  void Keep(int edits, int beginning, int lengthOff, std::string_view name, uint32_t pos);
  bool BeginsWithText(std::string_view name) const;

  std::string m_strText;
  FoldedName m_folded;
  int m_nMaxEdits;
  std::vector<CKept> m_kept;  // a heap, the last-ordered name on top
};

}  // namespace zelkova
