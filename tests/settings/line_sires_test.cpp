/*
 * Writes lists of sires through a CProfile and reads them back, from the same profile or a fresh
 * one on the same path. A list is stored as a count and entries named Line1, Line2 and so on, each
 * holding position, colour and name between commas. The tests fix that text form, the limit of 32
 * and which malformed entries are skipped.
 */
#include "settings/line_sires.h"

#include <gtest/gtest.h>

#include "settings/keys.h"
#include "settings/profile.h"
#include "settings/temp_dir.h"

namespace zelkova {
namespace {

class LineSiresTest : public ::testing::Test {
 protected:
  std::string Path() const { return m_dir.Path() + "/ZELKOVA.INI"; }
  CTempDir m_dir;
};

TEST_F(LineSiresTest, NoFileNoLines) {
  CProfile profile(Path());
  EXPECT_TRUE(ReadLineSires(profile).empty());
}

TEST_F(LineSiresTest, LinesSurviveAWriteAndRead) {
  const std::vector<LineSire> sires = {
      {83, 0xF4C2C2, "Northern Dancer"},
      {166, 0x0A0B0C, "Sadler's Wells, the son"},  // commas stay in the name
      {0, 0xFFFFFF, "\xCA\xC5"},                    // ﾊﾅ
  };
  CProfile profile(Path());
  ASSERT_TRUE(WriteLineSires(profile, sires));
  EXPECT_EQ(ReadLineSires(CProfile(Path())), sires);
  // The colour is stored as six upper-case hex digits with leading zeros, and everything after the
  // second comma is the name.
  EXPECT_EQ(profile.GetProfileString(keys::kSireLines, "Line2", ""), "166,0A0B0C,Sadler's Wells, the son");
  EXPECT_EQ(LinePositions(sires), (std::vector<uint32_t>{83, 166, 0}));
  // A shorter list replaces the longer one.
  ASSERT_TRUE(WriteLineSires(profile, {sires[1]}));
  EXPECT_EQ(ReadLineSires(profile), std::vector<LineSire>{sires[1]});
}

TEST_F(LineSiresTest, AtMostThirtyTwo) {
  std::vector<LineSire> sires;
  // Each position is different, 0, 83, 166 and so on, because a repeated one would be dropped as a
  // duplicate and spoil the count.
  for (uint32_t k = 0; k < 40; ++k) sires.push_back({83 * k, k, "s" + std::to_string(k)});
  CProfile profile(Path());
  ASSERT_TRUE(WriteLineSires(profile, sires));
  EXPECT_EQ(profile.GetProfileInt(keys::kSireLines, keys::kLineCount, 0), 32);
  EXPECT_EQ(ReadLineSires(profile).size(), 32u);
  profile.WriteProfileInt(keys::kSireLines, keys::kLineCount, 99);  // edited by hand
  EXPECT_EQ(ReadLineSires(profile).size(), 32u);
}

// Entries edited by hand that do not read as one are left out, and so is
// a second entry of one stallion.
TEST_F(LineSiresTest, OddEntriesAreLeftOut) {
  CProfile profile(Path());
  // Only the first and last survive: the second has no number, the third four colour digits, the
  // fourth no hex digits, the fifth no name, and the sixth repeats 83.
  const char* values[] = {"83,F4C2C2,Good",  "x,F4C2C2,Bad number", "166,F4C2,Short colour",
                          "249,GGGGGG,Bad", "332,F4C2C2,",        "83,000000,Again",
                          "415,00FF00,Last"};
  int n = 0;
  for (const char* v : values) profile.WriteProfileString(keys::kSireLines, "Line" + std::to_string(++n), v);
  profile.WriteProfileInt(keys::kSireLines, keys::kLineCount, n);
  const std::vector<LineSire> read = ReadLineSires(profile);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0], (LineSire{83, 0xF4C2C2, "Good"}));
  EXPECT_EQ(read[1], (LineSire{415, 0x00FF00, "Last"}));
}

}  // namespace
}  // namespace zelkova
