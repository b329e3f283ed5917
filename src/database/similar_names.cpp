/*
 * Keeps, out of stored names handed over one at a time, those closest to a typed text. Consider
 * folds a name, then drops it or gives it a group and a nearness, and Keep holds the best in a
 * heap of bounded size. Lines sorts a copy, so the heap stays valid and more names can follow.
 */
#include "database/similar_names.h"

#include <algorithm>
#include <tuple>

#include "database/db_format.h"
#include "database/name_format.h"

namespace zelkova {

// Group outranks nearness: a folded beginning 5 characters longer than the text sorts before a
// name 1 edit away.
bool CSimilarNames::CKept::operator<(const CKept& other) const {
  return std::tie(group, nearness, name, pos) <
         std::tie(other.group, other.nearness, other.name, other.pos);
}

CSimilarNames::CSimilarNames(std::string_view text)
    : m_strText(text), m_folded(FoldName(text)), m_nMaxEdits(NearEdits(m_folded.size())) {}

bool CSimilarNames::BeginsWithText(std::string_view name) const {
  // As CompareNames has it: a shorter name counts as padded with blanks.
  const std::string_view text = m_strText;
  if (name.size() >= text.size()) return name.substr(0, text.size()) == text;
  return text.substr(0, name.size()) == name &&
         text.find_first_not_of(' ', name.size()) == std::string_view::npos;
}

void CSimilarNames::Consider(std::string_view name, uint32_t pos) {
  // A text that folds to nothing (blanks, ｰ, ･) is like no name.
  if (m_folded.empty() || pos == 0 || name.empty() || name == dbformat::kUnregistered) return;
  char16_t folded[dbformat::kNameField];
  const size_t n = FoldNameInto(name.substr(0, dbformat::kNameField), folded);
  const std::u16string_view mine(folded, n);
  const size_t length = m_folded.size();
  const bool foldedBeginning = n >= length && mine.substr(0, length) == m_folded;
  int distance = m_nMaxEdits + 1;
  if (!foldedBeginning) {
    // The difference in length is the least number of edits possible, so with a limit of 2,
    // lengths 5 and 8 need no distance computed.
    if ((n > length ? n - length : length - n) > size_t(m_nMaxEdits)) return;
    distance = EditDistance(m_folded, mine, m_nMaxEdits);
    if (distance > m_nMaxEdits) return;
  }
  if (BeginsWithText(name)) return;
  if (foldedBeginning)
    Keep(0, int(n - length), name, pos);
  else
    Keep(1, distance, name, pos);
}

void CSimilarNames::Keep(int group, int nearness, std::string_view name, uint32_t pos) {
  if (m_kept.size() == kMostSimilarNames) {
    const CKept& last = m_kept.front();
    // The front is the worst name kept; a clearly worse one leaves before its text is copied,
    // while a tie is settled by name and position.
    if (std::tie(group, nearness) > std::tie(last.group, last.nearness)) return;
    CKept kept{group, nearness, std::string(name), pos};
    if (!(kept < last)) return;
    // Moves the worst name to the back, where the new one overwrites it.
    std::pop_heap(m_kept.begin(), m_kept.end());
    m_kept.back() = std::move(kept);
  } else {
    m_kept.push_back(CKept{group, nearness, std::string(name), pos});
  }
  std::push_heap(m_kept.begin(), m_kept.end());
}

std::vector<std::pair<std::string, uint32_t>> CSimilarNames::Lines() const {
  std::vector<CKept> kept = m_kept;
  std::sort(kept.begin(), kept.end());
  std::vector<std::pair<std::string, uint32_t>> lines;
  lines.reserve(kept.size());
  for (const CKept& k : kept) lines.emplace_back(CandidateLine(k.name), k.pos);
  return lines;
}

}  // namespace zelkova
