#include "database/similar_names.h"

#include <algorithm>
#include <tuple>

#include "database/db_format.h"
#include "database/name_format.h"

namespace zelkova {

bool CSimilarNames::CKept::operator<(const CKept& other) const {
  return std::tie(edits, beginning, lengthOff, name, pos) <
         std::tie(other.edits, other.beginning, other.lengthOff, other.name, other.pos);
}

CSimilarNames::CSimilarNames(std::string_view text)
    : m_strText(text), m_folded(FoldName(text)) {
  // A name some edits away must keep at least one character of the text:
  // a single character is like every name of one character otherwise.
  const int characters = int(m_folded.size());
  m_nMaxEdits = std::min(NearEdits(m_folded.size()), characters - 1);
}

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
  // The characters past the text's length and the edits allowed only make
  // the whole name too far: they are not folded.
  const size_t length = m_folded.size(), edits = size_t(std::max(m_nMaxEdits, 0));
  const std::string_view field = name.substr(0, dbformat::kNameField);
  char16_t folded[dbformat::kNameField];
  const size_t n = FoldNameInto(field, folded, length + edits + 1);
  // Too short for any of its beginnings to be near the text.
  if (n + edits < length) return;
  const Nearness near = NearnessOf(m_folded, std::u16string_view(folded, n), m_nMaxEdits);
  if (near.beginning > m_nMaxEdits || BeginsWithText(name)) return;
  const bool whole = near.whole == near.beginning;
  // The name's whole folded length, for a beginning cut short above.
  const size_t all = whole || n <= length + edits ? n : FoldNameInto(field, folded);
  const int lengthOff = whole ? 0 : int(all > length ? all - length : length - all);
  Keep(near.beginning, whole ? 0 : 1, lengthOff, name, pos);
}

void CSimilarNames::Keep(int edits, int beginning, int lengthOff, std::string_view name,
                         uint32_t pos) {
  if (m_kept.size() == kMostSimilarNames) {
    // The heap's top is the last-ordered name kept.
    const CKept& last = m_kept.front();
    if (std::tie(edits, beginning, lengthOff) >
        std::tie(last.edits, last.beginning, last.lengthOff))
      return;
    CKept kept{edits, beginning, lengthOff, std::string(name), pos};
    if (!(kept < last)) return;
    std::pop_heap(m_kept.begin(), m_kept.end());
    m_kept.back() = std::move(kept);
  } else {
    m_kept.push_back(CKept{edits, beginning, lengthOff, std::string(name), pos});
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
