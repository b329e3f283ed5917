// The names like a typed text that no name begins with, for "もしかして"
// under the candidate list and zelkova-cli find --suggest: first the names
// that begin with the text when both are folded (name_fold.h), the closest
// to the text's length first; then the names within NearEdits of the text
// by the edit distance of the folded forms, nearest first. At most
// kMostSimilarNames in all.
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
  // What a kept name is ordered by: its group (0 folded beginning, 1 near),
  // then its nearness (characters beyond the text, or edits), then its
  // stored name and position.
  struct CKept {
    int group;
    int nearness;
    std::string name;
    uint32_t pos;
    bool operator<(const CKept& other) const;
  };
  void Keep(int group, int nearness, std::string_view name, uint32_t pos);
  bool BeginsWithText(std::string_view name) const;

  std::string m_strText;
  FoldedName m_folded;
  int m_nMaxEdits;
  std::vector<CKept> m_kept;  // a heap, the last-ordered name on top
};

}  // namespace zelkova
