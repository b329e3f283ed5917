/*
 * Turns the numbered keys of one settings section into a list of horses and back. Reading takes
 * the count, then parses each entry's comma-separated fields and drops those that fail; writing
 * stores entry by entry through the profile. The list step works purely in memory, so a caller
 * reads, puts the new horse in front and writes the result back.
 */
#include "settings/recent_horses.h"

#include <algorithm>
#include <charconv>

#include "settings/keys.h"
#include "settings/profile.h"

namespace zelkova {

namespace {

std::string Key(const char* prefix, size_t n) { return prefix + std::to_string(n); }

// Reads a decimal number up to the next ',' of `text` from `*at` on, and
// steps past the comma.
bool ReadField(const std::string& text, size_t* at, uint32_t* value) {
  // For "3,120,NAME" the first call yields 3 and leaves `*at` at 2, the second yields 120 and
  // leaves it at 6, where the name starts.
  const size_t comma = text.find(',', *at);
  if (comma == std::string::npos || comma == *at) return false;
  const char* first = text.data() + *at;
  const char* last = text.data() + comma;
  auto [end, ec] = std::from_chars(first, last, *value);
  // Rejects a number followed by other characters, such as "12x", and one too large for 32 bits;
  // `*at` then stays where it was.
  if (ec != std::errc() || end != last) return false;
  *at = comma + 1;
  return true;
}

// "POS,NAME": the name is the rest of the value, commas included.
bool ReadRecord(const std::string& text, size_t at, uint32_t* pos, std::string* name) {
  if (!ReadField(text, &at, pos)) return false;
  *name = text.substr(at);
  return !name->empty();
}

// May leave `horse` partly filled when it returns false, so the caller must discard it.
bool ReadEntry(const CProfile& profile, size_t n, RecentHorse* horse) {
  const std::string value = profile.GetProfileString(keys::kRecentHorses, Key(keys::kRecentHorse, n), "");
  size_t at = 0;
  uint32_t category = 0;
  if (!ReadField(value, &at, &category) || category > uint32_t(kRecentPair)) return false;
  horse->category = int(category);
  if (!ReadRecord(value, at, &horse->pos, &horse->name)) return false;
  if (!horse->IsPair()) return true;
  const std::string dam = profile.GetProfileString(keys::kRecentHorses, Key(keys::kRecentDam, n), "");
  return ReadRecord(dam, 0, &horse->damPos, &horse->damName);
}

}  // namespace

bool RecentHorse::SameSubject(const RecentHorse& other) const {
  return category == other.category && pos == other.pos &&
         (!IsPair() || damPos == other.damPos);
}

std::vector<RecentHorse> ReadRecentHorses(const CProfile& profile) {
  int count = profile.GetProfileInt(keys::kRecentHorses, keys::kRecentCount, 0);
  // The stored count can be negative or too large after a hand edit; clamping bounds the loop.
  count = std::clamp(count, 0, keys::kRecentMax);
  std::vector<RecentHorse> horses;
  for (int n = 1; n <= count; ++n) {
    RecentHorse horse;
    if (ReadEntry(profile, size_t(n), &horse)) horses.push_back(horse);
  }
  return horses;
}

bool WriteRecentHorses(CProfile& profile, const std::vector<RecentHorse>& horses) {
  const size_t count = std::min(horses.size(), size_t(keys::kRecentMax));
  bool ok = true;
  for (size_t k = 0; k < count; ++k) {
    const RecentHorse& h = horses[k];
    // `&=` does not short-circuit, so later entries are still attempted after one fails.
    ok &= profile.WriteProfileString(
        keys::kRecentHorses, Key(keys::kRecentHorse, k + 1),
        std::to_string(h.category) + "," + std::to_string(h.pos) + "," + h.name);
    if (h.IsPair())
      ok &= profile.WriteProfileString(keys::kRecentHorses, Key(keys::kRecentDam, k + 1),
                                       std::to_string(h.damPos) + "," + h.damName);
  }
  // The count last, so that it never covers an entry not yet written.
  ok &= profile.WriteProfileInt(keys::kRecentHorses, keys::kRecentCount, int(count));
  return ok;
}

std::vector<RecentHorse> WithRecentHorse(std::vector<RecentHorse> horses, const RecentHorse& horse) {
  horses.erase(std::remove_if(horses.begin(), horses.end(),
                              [&](const RecentHorse& h) { return h.SameSubject(horse); }),
               horses.end());
  // With the old entry already erased, reopening a horse in a full list of ten keeps all ten; a
  // new subject makes eleven and the last drops off.
  horses.insert(horses.begin(), horse);
  if (horses.size() > size_t(keys::kRecentMax)) horses.resize(keys::kRecentMax);
  return horses;
}

}  // namespace zelkova
