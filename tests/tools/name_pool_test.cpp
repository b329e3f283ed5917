// The builder's name pool: every name once, dense ids in the order first
// met, found again after the table has grown, whatever the name's length.
#include "dbbuild/name_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelkova::build {
namespace {

TEST(NamePoolTest, EachNameOnceWithIdsInTheOrderFirstMet) {
  CNamePool pool;
  bool added = false;
  EXPECT_EQ(pool.Find("alpha"), CNamePool::kNone);
  EXPECT_EQ(pool.Intern("alpha", &added), 0u);
  EXPECT_TRUE(added);
  EXPECT_EQ(pool.Intern("beta", &added), 1u);
  EXPECT_TRUE(added);
  EXPECT_EQ(pool.Intern("alpha", &added), 0u);
  EXPECT_FALSE(added);
  EXPECT_EQ(pool.Intern("", &added), 2u);  // the empty name is a name like any other
  EXPECT_TRUE(added);
  EXPECT_EQ(pool.Size(), 3u);
  EXPECT_EQ(pool.Find("beta"), 1u);
  EXPECT_EQ(pool.Find(""), 2u);
  EXPECT_EQ(pool.Find("alph"), CNamePool::kNone);
  EXPECT_EQ(pool.Name(0), "alpha");
  EXPECT_EQ(pool.Name(2), "");
}

TEST(NamePoolTest, NamesOfEveryLengthAndByteComeBackWhole) {
  CNamePool pool;
  const std::vector<std::string> names = {
      std::string("a\0b", 3), std::string(254, 'x'), std::string(255, 'x'),
      std::string(256, 'x'), std::string(25, '\xFF'),
      std::string((1 << 20) + 7, 'q'),  // longer than a block of the arena
      "after the long one"};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(pool.Intern(names[i]), i);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(pool.Name(uint32_t(i)), names[i]) << i;
    EXPECT_EQ(pool.Find(names[i]), i) << i;
  }
  EXPECT_EQ(pool.Find(std::string(253, 'x')), CNamePool::kNone);
}

TEST(NamePoolTest, EveryNameIsFoundAfterTheTableHasGrownManyTimes) {
  // No Reserve: the table grows from its first size, moving every slot each
  // time, and the arena fills block after block.
  CNamePool pool;
  constexpr uint32_t kCount = 200000;
  auto name = [](uint32_t i) { return "horse " + std::to_string(i * 7919u % 1000003u); };
  for (uint32_t i = 0; i < kCount; ++i) ASSERT_EQ(pool.Intern(name(i)), i);
  for (uint32_t i = 0; i < kCount; i += 97) {
    ASSERT_EQ(pool.Find(name(i)), i);
    ASSERT_EQ(pool.Name(i), name(i));
  }
  bool added = true;
  EXPECT_EQ(pool.Intern(name(12345), &added), 12345u);
  EXPECT_FALSE(added);
  EXPECT_EQ(pool.Find("horse"), CNamePool::kNone);
}

TEST(BlockArrayTest, KeepsItsElementsInPlaceAndTruncates) {
  CBlockArray<uint32_t, 4> array;  // blocks of 16
  for (uint32_t i = 0; i < 100; ++i) array.push_back(i * 3);
  const uint32_t* first = &array[0];
  for (uint32_t i = 100; i < 200; ++i) array.push_back(i * 3);
  EXPECT_EQ(&array[0], first);
  ASSERT_EQ(array.size(), 200u);
  for (uint32_t i = 0; i < 200; ++i) ASSERT_EQ(array[i], i * 3);
  array.truncate(33);
  EXPECT_EQ(array.size(), 33u);
  array.push_back(7);
  EXPECT_EQ(array[33], 7u);
  EXPECT_EQ(array[32], 96u);
}

}  // namespace
}  // namespace zelkova::build
