// The recent horses: the last subjects opened through the name dialog or a
// planned mating, newest first, without repeats, kept in the settings
// file's section "Recent Horses".
//
// Entry n (1 to 10) is the key "Horse<n>" = "CATEGORY,POS,NAME" (the
// category 0 to 2 of the record file, the record position, the stored
// name as the record holds it) and, for a planned pair, CATEGORY 3 with the
// stallion in "Horse<n>" and the mare in "Dam<n>" = "POS,NAME". "Count"
// says how many entries are in use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelkova {

class CProfile;

// The category value of a planned pair among the recent horses.
inline constexpr int kRecentPair = 3;

struct RecentHorse {
  int category = 0;     // 0..2, or kRecentPair
  uint32_t pos = 0;     // the horse's record, or the pair's stallion (file 0)
  std::string name;     // stored name at `pos`, Shift-JIS
  uint32_t damPos = 0;  // a pair's mare (file 1)
  std::string damName;  // stored name at `damPos`

  bool IsPair() const { return category == kRecentPair; }
  // The same subject: category and positions (the names may have changed).
  bool SameSubject(const RecentHorse& other) const;
};

// The entries kept in the settings file, newest first. Entries that do not
// read as an entry (edited by hand, cut short) are left out; at most ten.
std::vector<RecentHorse> ReadRecentHorses(const CProfile& profile);

// Replaces the kept entries by `horses` (the first ten). False when the
// settings file could not be written.
bool WriteRecentHorses(CProfile& profile, const std::vector<RecentHorse>& horses);

// `horses` with `horse` in front and any earlier entry of the same subject
// removed, cut to ten.
std::vector<RecentHorse> WithRecentHorse(std::vector<RecentHorse> horses, const RecentHorse& horse);

}  // namespace zelkova
