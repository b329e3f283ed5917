// Wright's path coefficient over the duplicate marks of a built pedigree,
// and the coefficient with the ancestors' own inbreeding.
#include "analysis/inbreeding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "database/pedigree.h"
#include "database/pedigree_index.h"

namespace zelkova {

namespace {

// "近交係数 "
constexpr char kCoefficientLabel[] = "\x8B\xDF\x8C\xF0\x8C\x57\x90\x94 ";
// "祖先の近交を含む近交係数 "
constexpr char kAncestorCoefficientLabel[] =
    "\x91\x63\x90\xE6\x82\xCC\x8B\xDF\x8C\xF0\x82\xF0\x8A\xDC\x82\xDE"
    "\x8B\xDF\x8C\xF0\x8C\x57\x90\x94 ";
// "%（" and "代）"
constexpr char kOpenGenerations[] = "%\x81\x69";
constexpr char kCloseGenerations[] = "\x91\xE3\x81\x6A";

// Marks the groups of the line from `index` down to the subject's parent
// on its side (the subject itself excluded) with `stamp`; false when the
// line meets one group twice. A mark of 0 is a horse of its own and meets
// nobody.
bool MarkLine(const std::vector<uint16_t>& groups, size_t index, std::vector<size_t>& marks,
              size_t stamp) {
  for (size_t i = index; i > 0; i = (i - 1) / 2) {
    const uint16_t group = groups[i];
    if (group == 0) continue;
    if (marks[group] == stamp) return false;
    marks[group] = stamp;
  }
  return true;
}

// Whether the line below `index` down to the subject's parent meets a group
// marked with `stamp` or meets one group twice (marked on the way with
// `own`).
bool LineMeets(const std::vector<uint16_t>& groups, size_t index, const std::vector<size_t>& marks,
               size_t stamp, std::vector<size_t>& ownMarks, size_t own) {
  for (size_t i = (index - 1) / 2; i > 0; i = (i - 1) / 2) {
    const uint16_t group = groups[i];
    if (group == 0) continue;
    if (marks[group] == stamp || ownMarks[group] == own) return true;
    ownMarks[group] = own;
  }
  return false;
}

}  // namespace

uint64_t TreePathCoefficient(const std::vector<uint16_t>& groups) {
  const size_t n = std::min(groups.size(), EntryCount(kMaxPedigreeGenerations));
  uint16_t last = 0;
  for (size_t i = 1; i < n; ++i) last = std::max(last, groups[i]);
  // Each group's places on the sire's side and on the dam's.
  std::vector<std::vector<size_t>> sireSide(size_t(last) + 1), damSide(size_t(last) + 1);
  for (size_t i = 1; i < n; ++i)
    if (groups[i] != 0) (IsSireSide(int(i)) ? sireSide : damSide)[groups[i]].push_back(i);
  std::vector<size_t> marks(size_t(last) + 1, 0), ownMarks(size_t(last) + 1, 0);
  size_t own = 0;
  uint64_t coefficient = 0;
  for (size_t group = 1; group <= last; ++group) {
    if (damSide[group].empty()) continue;
    for (size_t a : sireSide[group]) {
      // The sire's line up to a, then down from the occurrence b to the
      // dam: every horse once, the common one at the top counted once.
      if (!MarkLine(groups, a, marks, a)) continue;
      for (size_t b : damSide[group]) {
        if (LineMeets(groups, b, marks, a, ownMarks, ++own)) continue;
        const int length = GenerationOfIndex(int(a)) + GenerationOfIndex(int(b)) - 1;
        coefficient += uint64_t(1) << (kPathShift - length);
      }
    }
  }
  return coefficient;
}

uint64_t InbreedingCoefficient(const std::vector<uint8_t>& aDupGroup) {
  // Seven generations at most: every term is a whole number of 2^-13ths.
  const size_t n = std::min(aDupGroup.size(), EntryCount(kMaxGenerations));
  const std::vector<uint16_t> groups(aDupGroup.begin(), aDupGroup.begin() + ptrdiff_t(n));
  return TreePathCoefficient(groups) >> (kPathShift - kCoefficientShift);
}

uint64_t CoefficientOf(const Pedigree& pedigree, int generations) {
  const std::vector<uint16_t> groups =
      GroupsOver(pedigree, std::min(generations, kMaxGenerations));
  return InbreedingCoefficient(std::vector<uint8_t>(groups.begin(), groups.end()));
}

std::string CoefficientPercentText(uint64_t coefficient, int shift) {
  // Hundredths of a percent, the half rounded up.
  const uint64_t hundredths = (coefficient * 10000 + (uint64_t(1) << (shift - 1))) >> shift;
  char text[48];
  std::snprintf(text, sizeof text, "%llu.%02llu",
                static_cast<unsigned long long>(hundredths / 100),
                static_cast<unsigned long long>(hundredths % 100));
  return text;
}

std::string FractionPercentText(double fraction) {
  const double hundredths = std::floor(fraction * 10000 + 0.5);
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", hundredths / 100);
  return text;
}

std::string CoefficientLine(uint64_t coefficient, int generations, int shift) {
  return kCoefficientLabel + CoefficientPercentText(coefficient, shift) + kOpenGenerations +
         std::to_string(generations) + kCloseGenerations;
}

std::string AncestorCoefficientLine(double fraction, int generations) {
  return kAncestorCoefficientLabel + FractionPercentText(fraction) + kOpenGenerations +
         std::to_string(generations) + kCloseGenerations;
}

}  // namespace zelkova
