// The builder links a horse to a parent that it has to add itself: adding
// that record moves the category's records, which must not lose the link.
#include <gtest/gtest.h>

#include "database/db_test_support.h"
#include "tools/db_reader.h"

namespace zelkova::test {
namespace {

class BuilderParentTest : public DocTest {};

TEST_F(BuilderParentTest, StallionWhoseSireIsAddedByTheBuilderKeepsTheLink) {
  // One stallion: the record vector holds exactly 未登録 and the stallion,
  // so adding the sire's record reallocates it.
  m_builder.AddHorse(0, "deep river", 1990, "old king", "");
  WriteDatabase();
  zelkova::testing::CBuiltFiles stallions(m_strData, 0);
  const uint32_t horse = m_builder.RecordNumberOf(0, "deep river");
  const uint32_t sire = m_builder.RecordNumberOf(0, "old king");
  ASSERT_NE(horse, 0u);
  ASSERT_NE(sire, 0u);
  EXPECT_EQ(stallions.Sire(horse), sire);
}

TEST_F(BuilderParentTest, BroodmareWhoseDamIsAddedByTheBuilderKeepsTheLink) {
  m_builder.AddHorse(1, "blue lady", 1992, "", "grey lady");
  m_builder.AddHorse(1, "red lady", 1993, "", "white lady");
  m_builder.AddHorse(1, "pink lady", 1994, "", "black lady");
  WriteDatabase();
  zelkova::testing::CBuiltFiles mares(m_strData, 1);
  EXPECT_EQ(mares.Dam(m_builder.RecordNumberOf(1, "blue lady")),
            m_builder.RecordNumberOf(1, "grey lady"));
  EXPECT_EQ(mares.Dam(m_builder.RecordNumberOf(1, "red lady")),
            m_builder.RecordNumberOf(1, "white lady"));
  EXPECT_EQ(mares.Dam(m_builder.RecordNumberOf(1, "pink lady")),
            m_builder.RecordNumberOf(1, "black lady"));
}

}  // namespace
}  // namespace zelkova::test
