// The document's pedigree and history as lists, and a change of one of its
// directories, for the tests that compare them whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/pedigree_doc.h"

namespace zelkova {

// The shown pedigree of a document to edit by hand: a chart test draws
// names, marks or years that no database holds.
class CDocTestAccess {
 public:
  static Pedigree& Shown(CPedigreeDoc& doc) { return doc.m_shown; }
};

}  // namespace zelkova

namespace zelkova::testing {

// The document's shown pedigree, to be edited (CDocTestAccess).
inline Pedigree& EditShown(CPedigreeDoc& doc) { return CDocTestAccess::Shown(doc); }

// Replaces one of the document's four directories.
inline void SetDirectory(CPedigreeDoc& doc, std::string DocDirectories::*field,
                         const std::string& value) {
  DocDirectories dirs = doc.Directories();
  dirs.*field = value;
  doc.SetDirectories(dirs);
}

// One field of every ancestor of a pedigree, in index order.
template <class Field>
auto EachAncestor(const Pedigree& p, Field field) {
  std::vector<decltype(field(p.At(0)))> values;
  for (const Ancestor& a : p.m_aAncestor) values.push_back(field(a));
  return values;
}
inline std::vector<std::string> Names(const Pedigree& p) {
  return EachAncestor(p, [](const Ancestor& a) { return a.m_strName; });
}
inline std::vector<uint16_t> Years(const Pedigree& p) {
  return EachAncestor(p, [](const Ancestor& a) { return a.m_nYear; });
}
inline std::vector<uint32_t> Positions(const Pedigree& p) {
  return EachAncestor(p, [](const Ancestor& a) { return a.m_nPos; });
}
inline std::vector<uint8_t> Groups(const Pedigree& p) {
  return EachAncestor(p, [](const Ancestor& a) { return uint8_t(a.m_nDupGroup); });
}

// One field of every history entry, the first one first.
template <class Field>
auto EachEntry(const CPedigreeDoc& doc, Field field) {
  std::vector<decltype(field(doc.History().front()))> values;
  for (const HistoryEntry& e : doc.History()) values.push_back(field(e));
  return values;
}
inline std::vector<uint32_t> HistoryPositions(const CPedigreeDoc& doc) {
  return EachEntry(doc, [](const HistoryEntry& e) { return e.m_subject.pos; });
}
inline std::vector<std::string> HistoryNames(const CPedigreeDoc& doc) {
  return EachEntry(doc, [](const HistoryEntry& e) { return e.m_strName; });
}
// The category of each entry, 3 for a planned pair.
inline std::vector<uint8_t> HistoryCategories(const CPedigreeDoc& doc) {
  return EachEntry(doc, [](const HistoryEntry& e) {
    return uint8_t(e.m_subject.planned ? 3 : e.m_subject.category);
  });
}
// The mare of each planned pair; 0 for a horse.
inline std::vector<uint32_t> HistoryDamPositions(const CPedigreeDoc& doc) {
  return EachEntry(doc, [](const HistoryEntry& e) {
    return e.m_subject.planned ? e.m_subject.damPos : uint32_t(0);
  });
}

}  // namespace zelkova::testing
