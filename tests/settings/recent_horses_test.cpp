/*
 * Tests the list of recently opened horses and breeding pairs: how WithRecentHorse orders it in
 * memory and how it is stored through CProfile and read back. The list is a plain vector passed in
 * and returned, so nothing reaches the file until WriteRecentHorses is called. The helpers below
 * build entries and reduce a list to its names for short comparisons.
 */
#include "settings/recent_horses.h"

#include <gtest/gtest.h>

#include "settings/profile.h"
#include "settings/temp_dir.h"

namespace zelkova {
namespace {

// A single horse leaves the dam fields at 0 and empty.
RecentHorse Horse(int category, uint32_t pos, const char* name) {
  return RecentHorse{category, pos, name, 0, ""};
}
RecentHorse Pair(uint32_t sire, const char* sireName, uint32_t dam, const char* damName) {
  return RecentHorse{kRecentPair, sire, sireName, dam, damName};
}

// A pair is written as both names joined by "x", so it cannot be taken for its sire alone.
std::vector<std::string> Names(const std::vector<RecentHorse>& horses) {
  std::vector<std::string> names;
  for (const RecentHorse& h : horses) names.push_back(h.IsPair() ? h.name + "x" + h.damName : h.name);
  return names;
}

class RecentHorsesTest : public ::testing::Test {
 protected:
  std::string Path() const { return m_dir.Path() + "/ZELKOVA.INI"; }
  CTempDir m_dir;
};

TEST_F(RecentHorsesTest, NoFileNoEntries) {
  CProfile profile(Path());
  EXPECT_TRUE(ReadRecentHorses(profile).empty());
}

// Reading through a second CProfile proves that the entries come from the file. Position 0 is a
// valid record position and must survive too.
TEST_F(RecentHorsesTest, HorsesAndPairsSurviveAWriteAndRead) {
  const std::vector<RecentHorse> horses = {
      Pair(83, "alpha", 166, "\xCA\xC5"),  // ﾊﾅ
      Horse(2, 249, "mixed, the second"),  // commas stay in the name
      Horse(0, 0, "a1"),
  };
  {
    CProfile profile(Path());
    ASSERT_TRUE(WriteRecentHorses(profile, horses));
  }
  CProfile again(Path());
  const std::vector<RecentHorse> read = ReadRecentHorses(again);
  ASSERT_EQ(read.size(), 3u);
  for (size_t k = 0; k < read.size(); ++k) {
    EXPECT_EQ(read[k].category, horses[k].category) << k;
    EXPECT_EQ(read[k].pos, horses[k].pos) << k;
    EXPECT_EQ(read[k].name, horses[k].name) << k;
    EXPECT_EQ(read[k].damPos, horses[k].damPos) << k;
    EXPECT_EQ(read[k].damName, horses[k].damName) << k;
  }
  // The stored form is category, position, name. Only the first two commas separate fields, which
  // is why a name may contain commas. The dam of a pair has a key of its own with the same number.
  EXPECT_EQ(again.GetProfileString("Recent Horses", "Horse1", ""), "3,83,alpha");
  EXPECT_EQ(again.GetProfileString("Recent Horses", "Dam1", ""), "166,\xCA\xC5");
  EXPECT_EQ(again.GetProfileInt("Recent Horses", "Count", 0), 3);
}

TEST_F(RecentHorsesTest, NewestFirstWithoutRepeatsAndTenAtMost) {
  std::vector<RecentHorse> horses;
  // Twelve horses go in and ten stay: m0 and m1 drop off the end.
  for (uint32_t k = 0; k < 12; ++k)
    horses = WithRecentHorse(horses, Horse(1, 83 * k, ("m" + std::to_string(k)).c_str()));
  ASSERT_EQ(horses.size(), 10u);
  EXPECT_EQ(horses.front().name, "m11");
  EXPECT_EQ(horses.back().name, "m2");
  // Opening m5 again moves it to the front; a pair of the same stallion is
  // another subject, and the same pair twice is one.
  horses = WithRecentHorse(horses, Horse(1, 83 * 5, "m5"));
  horses = WithRecentHorse(horses, Pair(83 * 5, "s", 83, "d"));
  horses = WithRecentHorse(horses, Pair(83 * 5, "s", 83, "d"));
  // Moving m5 forward keeps the length at ten; the new pair then pushes out m2.
  EXPECT_EQ(Names(horses), (std::vector<std::string>{"sxd", "m5", "m11", "m10", "m9", "m8",
                                                      "m7", "m6", "m4", "m3"}));
  // The same record position in another file is another horse.
  horses = WithRecentHorse(horses, Horse(0, 83 * 5, "m5 stallion"));
  // Entries are the same subject only if category and position both agree, so the m5 with category
  // 1 stays, now at index 2.
  EXPECT_EQ(horses[0].name, "m5 stallion");
  EXPECT_EQ(horses[2].name, "m5");
}

// Entry 2 of the first list must not come back after the shorter write.
TEST_F(RecentHorsesTest, ShorterListReplacesALongerOne) {
  CProfile profile(Path());
  ASSERT_TRUE(WriteRecentHorses(profile, {Horse(0, 0, "a"), Horse(0, 83, "b")}));
  ASSERT_TRUE(WriteRecentHorses(profile, {Horse(0, 83, "b")}));
  EXPECT_EQ(Names(ReadRecentHorses(profile)), std::vector<std::string>{"b"});
}

// The bad entries fail on a category that is no number or is above 3, a position that is empty,
// negative or too large for 32 bits, an empty name, or a pair whose dam is missing or nameless. A
// good entry stands at each end, which shows that reading goes on past the bad ones.
TEST_F(RecentHorsesTest, EntriesThatDoNotReadAreLeftOut) {
  CProfile profile(Path());
  const struct {
    const char* horse;
    const char* dam;
  } values[] = {
      {"0,83,good", ""},  {"x,83,bad", ""},     {"4,83,bad", ""},   {"0,,bad", ""},
      {"0,83,", ""},      {"0,-5,bad", ""},     {"1,99999999999,bad", ""},
      {"3,83,sire", ""},  {"3,83,sire", "9,"},  {"2,166,last", ""},
  };
  // The stored keys count from 1, so the ten values become Horse1 to Horse10.
  int n = 1;
  for (const auto& v : values) {
    profile.WriteProfileString("Recent Horses", "Horse" + std::to_string(n), v.horse);
    profile.WriteProfileString("Recent Horses", "Dam" + std::to_string(n), v.dam);
    ++n;
  }
  profile.WriteProfileInt("Recent Horses", "Count", 10);
  EXPECT_EQ(Names(ReadRecentHorses(profile)), (std::vector<std::string>{"good", "last"}));
  // A count beyond ten or below zero reads ten or none.
  profile.WriteProfileInt("Recent Horses", "Count", 500);
  EXPECT_EQ(ReadRecentHorses(profile).size(), 2u);
  profile.WriteProfileInt("Recent Horses", "Count", -3);
  EXPECT_TRUE(ReadRecentHorses(profile).empty());
}

}  // namespace
}  // namespace zelkova
