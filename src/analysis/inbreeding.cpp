// Wright's path coefficient over the duplicate marks of a built pedigree.
#include "analysis/inbreeding.h"

#include <algorithm>
#include <cstdio>

#include "database/pedigree.h"
#include "database/pedigree_index.h"

namespace zelkova {

namespace {

// Indexes of a seven-generation pedigree: the most a build holds.
constexpr size_t kMaxIndexes = EntryCount(kMaxGenerations);
// A horse of its own (mark 0) is told apart from every group by its index.
constexpr int kUngrouped = 256;

// "近交係数 "
constexpr char kCoefficientLabel[] = "\x8B\xDF\x8C\xF0\x8C\x57\x90\x94 ";
// "%（" and "代）"
constexpr char kOpenGenerations[] = "%\x81\x69";
constexpr char kCloseGenerations[] = "\x91\xE3\x81\x6A";

int HorseAt(const std::vector<uint8_t>& aDupGroup, size_t index) {
  return aDupGroup[index] != 0 ? aDupGroup[index] : kUngrouped + int(index);
}

// The horses of the line from `index` down to the subject's parent on its
// side (the subject itself excluded), nearest the subject last.
std::vector<int> LineToSubject(const std::vector<uint8_t>& aDupGroup, size_t index) {
  std::vector<int> line;
  for (size_t i = index; i > 0; i = (i - 1) / 2) line.push_back(HorseAt(aDupGroup, i));
  return line;
}

// Whether the path up the sire's line and down the dam's line meets each
// horse once: the common ancestor stands at the end of both lines and is
// counted once.
bool IsPathOfDistinctHorses(std::vector<int> sireLine, const std::vector<int>& damLine) {
  sireLine.insert(sireLine.end(), damLine.begin() + 1, damLine.end());
  std::sort(sireLine.begin(), sireLine.end());
  return std::adjacent_find(sireLine.begin(), sireLine.end()) == sireLine.end();
}

}  // namespace

uint64_t InbreedingCoefficient(const std::vector<uint8_t>& aDupGroup) {
  const size_t n = std::min(aDupGroup.size(), kMaxIndexes);
  uint64_t coefficient = 0;
  for (size_t a = 1; a < n; ++a) {
    if (aDupGroup[a] == 0 || !IsSireSide(int(a))) continue;
    const std::vector<int> sireLine = LineToSubject(aDupGroup, a);
    for (size_t b = 2; b < n; ++b) {
      if (aDupGroup[b] != aDupGroup[a] || IsSireSide(int(b))) continue;
      if (!IsPathOfDistinctHorses(sireLine, LineToSubject(aDupGroup, b))) continue;
      const int length = GenerationOfIndex(int(a)) + GenerationOfIndex(int(b)) - 1;
      coefficient += uint64_t(1) << (kCoefficientShift - length);
    }
  }
  return coefficient;
}

uint64_t CoefficientOf(const Pedigree& pedigree, int generations) {
  const std::vector<uint16_t> groups =
      GroupsOver(pedigree, std::min(generations, kMaxGenerations));
  return InbreedingCoefficient(std::vector<uint8_t>(groups.begin(), groups.end()));
}

std::string CoefficientPercentText(uint64_t coefficient) {
  // Hundredths of a percent, the half (2^12 / 2^13) rounded up.
  const uint64_t hundredths =
      (coefficient * 10000 + (uint64_t(1) << (kCoefficientShift - 1))) >> kCoefficientShift;
  char text[48];
  std::snprintf(text, sizeof text, "%llu.%02llu",
                static_cast<unsigned long long>(hundredths / 100),
                static_cast<unsigned long long>(hundredths % 100));
  return text;
}

std::string CoefficientLine(uint64_t coefficient, int generations) {
  return kCoefficientLabel + CoefficientPercentText(coefficient) + kOpenGenerations +
         std::to_string(generations) + kCloseGenerations;
}

}  // namespace zelkova
