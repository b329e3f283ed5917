// The ancestor-index rules and the year text shared by the chart, the cross
// lists and the text file.
#include <gtest/gtest.h>

#include "database/pedigree_index.h"
#include "database/year_text.h"

namespace zelkova {
namespace {

// Generation g runs from 2^g - 1 to 2^(g+1) - 2, so generation 5 is 31 to 62 and 63 opens
// generation 6.
TEST(PedigreeIndexTest, GenerationsFollowTheDoublingRanges) {
  const int cases[][2] = {{0, 0},  {1, 1},  {2, 1},  {3, 2},    {6, 2},    {7, 3},
                          {62, 5}, {63, 6}, {126, 6}, {127, 7}, {254, 7}, {255, 8}};
  for (const auto& c : cases) EXPECT_EQ(GenerationOfIndex(c[0]), c[1]) << "index " << c[0];
}

// Index 0 is no sire yet counts to the sire side. Generation 5 splits at its middle: 31 to 46 lie
// on the sire side, 47 to 62 on the dam's.
TEST(PedigreeIndexTest, SiresAreOddAndSidesAreHalvesOfTheirGeneration) {
  const struct {
    int index;
    bool sire;
    bool sireSide;
  } cases[] = {{0, false, true},  {1, true, true},   {2, false, false}, {4, false, true},
               {5, true, false},  {31, true, true},  {46, false, true}, {47, true, false},
               {127, true, true}, {190, false, true}, {191, true, false}, {254, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsSire(c.index), c.sire) << c.index;
    EXPECT_EQ(IsSireSide(c.index), c.sireSide) << c.index;
  }
}

// A build moves a number outside 2 to 7 to the nearest end, while the text file refuses it, and
// refuses 2 as well. g generations need 2^(g+1) - 1 entries, the horse itself included: 63 for 5.
TEST(PedigreeIndexTest, GenerationRangesOfBuildsAndTextFiles) {
  const struct {
    int asked;
    int built;
    bool text;
  } cases[] = {{-3, 2, false}, {1, 2, false}, {2, 2, false}, {3, 3, true},
               {5, 5, true},   {7, 7, true},  {8, 7, false}, {300, 7, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClampGenerations(c.asked), c.built) << c.asked;
    EXPECT_EQ(IsTextGenerations(c.asked), c.text) << c.asked;
  }
  EXPECT_EQ(EntryCount(2), 7u);
  EXPECT_EQ(EntryCount(5), 63u);
  EXPECT_EQ(EntryCount(7), 255u);
}

// Years are padded on the left to four places, and longer ones are not cut. Signed, 40000 reads as
// 40000 - 65536 = -25536. Year 0 gives empty text.
TEST(YearTextTest, SignednessDecidesYearsAbove32767) {
  const struct {
    uint16_t year;
    const char* asSigned;
    const char* asUnsigned;
  } cases[] = {{0, "", ""},
               {7, "   7", "   7"},
               {1995, "1995", "1995"},
               {32767, "32767", "32767"},
               {40000, "-25536", "40000"},
               {65535, "  -1", "65535"}};
  for (const auto& c : cases) {
    EXPECT_EQ(YearText(c.year, YearSign::kSigned), c.asSigned) << c.year;
    EXPECT_EQ(YearText(c.year, YearSign::kUnsigned), c.asUnsigned) << c.year;
  }
}

}  // namespace
}  // namespace zelkova
