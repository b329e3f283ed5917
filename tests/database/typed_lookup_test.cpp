// The lookups of typed text that run on a thread of their own: every name
// that begins with the text, the exact one first; the similar names when
// none does; their own files, a stop request, a wrong directory.
#include "database/typed_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "db_test_support.h"
#include "platform/codec.h"
#include "support/chained_stallions.h"

namespace zelkova {
namespace {

using Lines = std::vector<std::string>;

const char kUnregistered[] = "\x96\xA2\x93\x6F\x98\x5E";  // 未登録

std::vector<std::string> TextsOf(const CCandidateVector& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines.m_lines) texts.push_back(line.first);
  return texts;
}

class TypedLookupTest : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    for (const char* name : {"ra", "sa", "se", "sea", "sea bird", "sea high", "seab", "seattle",
                             "sn", "sz", "sza", "szz", "tango"})
      m_builder.AddHorse(0, name);
    m_builder.AddHorse(0, "\xB6\xB2");      // ｶｲ
    m_builder.AddHorse(0, "\xB6\xDE\xD8");  // ｶﾞﾘ
    m_builder.AddHorse(0, "1st");
    m_builder.AddHorse(0, "2nd");
    m_builder.AddHorse(0, "\x8B\xE0\x90\x46\x82\xCC\x95\x97");  // 金色の風
    m_builder.AddHorse(0, "\x8B\xE0\x90\x46\x82\xCC\x8B\xF3");  // 金色の空
    m_builder.AddHorse(1, "sea");  // another category: never met
    WriteDatabase();
  }

  // ListNamesBeginningWith over the data directory: the lines in order.
  Lines List(int category, const std::string& text) {
    m_lines = CCandidateVector();
    m_result = ListNamesBeginningWith(Lookup(category, text), m_lines);
    EXPECT_EQ(m_result.m_status, LookupStatus::kDone) << text;
    EXPECT_EQ(m_result.m_nBeginning, m_lines.m_lines.size()) << text;
    EXPECT_EQ(m_result.m_nSimilar, 0u) << text;
    return TextsOf(m_lines);
  }
  TypedLookup Lookup(int category, const std::string& text) const {
    return TypedLookup{m_strData, static_cast<HorseCategory>(category), text};
  }

  CCandidateVector m_lines;
  LookupResult m_result;
};

TEST_F(TypedLookupTest, WholeNameListsItselfFirstAndEveryLongerName) {
  EXPECT_EQ(List(0, "sea"), (Lines{" Sea", " Sea Bird", " Sea High", " Seab", " Seattle"}));
  EXPECT_EQ(m_result.m_nExact, Pos(0, "sea"));
  EXPECT_EQ(m_lines.m_lines[0].second, Pos(0, "sea"));
  EXPECT_EQ(m_lines.m_lines[1].second, Pos(0, "sea bird"));
  EXPECT_FALSE(m_result.m_bReadFailed);
  // OK's lookup still opens the exact name at once, listing nothing after it.
  EXPECT_EQ(Find(0, "sea"), Pos(0, "sea"));
  EXPECT_EQ(CandidateLines(), Lines{});
}

TEST_F(TypedLookupTest, BackwardWalkPutsTheExactNameFirstToo) {
  EXPECT_EQ(List(0, "sz"), (Lines{" Sz", " Sza", " Szz"}));
  EXPECT_EQ(m_result.m_nExact, Pos(0, "sz"));
  EXPECT_EQ(List(0, "\xB6\xDE\xD8"), Lines{" \xB6\xDE\xD8"});  // ｶﾞﾘ
}

// Where FindHorse meets no exact name, both list the same names.
TEST_F(TypedLookupTest, WithoutAnExactNameTheSameCandidatesAsTheDocument) {
  for (const char* text : {"s", "sp", "seat", "\xB6", "\xB6\xDE", "t", "zebra", "abc  "}) {
    SCOPED_TRACE(text);
    Lines listed = List(0, text);
    EXPECT_EQ(m_result.m_nExact, 0u);
    EXPECT_EQ(Find(0, text), 0u);
    Lines found = CandidateLines();
    SortCandidateLines(m_candidates.m_lines);
    EXPECT_EQ(listed, CandidateLines());
    EXPECT_EQ(listed.size(), found.size());
  }
}

TEST_F(TypedLookupTest, OtherNamesThatBeginWithTheTextAndTheKanjiKeyListingThemAll) {
  const std::string wind = "\x8B\xE0\x90\x46\x82\xCC\x95\x97", sky = "\x8B\xE0\x90\x46\x82\xCC\x8B\xF3";
  EXPECT_EQ(List(0, "1"), Lines{" 1st"});
  EXPECT_EQ(List(0, "\x8B\xE0\x90\x46"), (Lines{" " + sky, " " + wind}));  // 金色
  EXPECT_EQ(List(0, wind), (Lines{" " + wind}));
  EXPECT_EQ(m_result.m_nExact, Pos(0, wind));
  EXPECT_EQ(List(0, "*"), (Lines{" 1st", " 2nd", " " + sky, " " + wind}));
  EXPECT_EQ(List(0, kUnregistered), Lines{});
  EXPECT_EQ(m_result.m_nExact, 0u);
}

TEST_F(TypedLookupTest, OtherCategoriesAndUnknownTexts) {
  EXPECT_EQ(List(1, "sea"), Lines{" Sea"});
  EXPECT_EQ(List(2, "sea"), Lines{});
  EXPECT_EQ(List(0, "S"), Lines{});  // a capital has no section; nothing begins with it
}

TEST_F(TypedLookupTest, WrongDirectoryOrCategoryListsNothing) {
  for (const TypedLookup& lookup :
       {TypedLookup{m_strRoot + "/nowhere", kStallion, "sea"},
        TypedLookup{m_strRoot + "/nowhere", kBroodmare, "sea"},
        TypedLookup{m_strData, static_cast<HorseCategory>(3), "sea"}}) {
    CCandidateVector lines;
    EXPECT_EQ(ListNamesBeginningWith(lookup, lines).m_status, LookupStatus::kBadDirectory);
    EXPECT_EQ(ListSimilarNames(lookup, lines).m_status, LookupStatus::kBadDirectory);
    EXPECT_EQ(LookUpTypedName(lookup, lines).m_status, LookupStatus::kBadDirectory);
    EXPECT_TRUE(lines.m_lines.empty());
  }
  // The category's own record file missing: nothing to read, no wrong directory.
  std::filesystem::remove(DataFile("NEWB1.PRO"));
  CCandidateVector lines;
  const LookupResult result = ListNamesBeginningWith(Lookup(1, "sea"), lines);
  EXPECT_EQ(result.m_status, LookupStatus::kDone);
  EXPECT_TRUE(lines.m_lines.empty());
  EXPECT_TRUE(m_notifier.m_texts.empty());  // the document was never asked
}

TEST_F(TypedLookupTest, RunsOnAThreadOfItsOwnBesideTheDocument) {
  // Each lookup opens its own files: a worker and the document at once.
  Lines onWorker;
  std::jthread worker([&] {
    for (int round = 0; round < 50; ++round) {
      CCandidateVector lines;
      ListNamesBeginningWith(Lookup(0, "s"), lines);
      if (round == 0) onWorker = TextsOf(lines);
      if (TextsOf(lines) != onWorker) onWorker.clear();
    }
  });
  for (int round = 0; round < 50; ++round) EXPECT_EQ(Find(0, "sea"), Pos(0, "sea"));
  worker.join();
  EXPECT_EQ(onWorker, (Lines{" Sa", " Se", " Sea", " Sea Bird", " Sea High", " Seab",
                             " Seattle", " Sn", " Sz", " Sza", " Szz"}));
}

TEST_F(TypedLookupTest, TypedNameListsBeginningsOrElseSimilarNames) {
  CCandidateVector lines;
  LookupResult result = LookUpTypedName(Lookup(0, "sea"), lines);
  EXPECT_EQ(result.m_nBeginning, 5u);
  EXPECT_EQ(result.m_nSimilar, 0u);
  lines = CCandidateVector();
  result = LookUpTypedName(Lookup(0, "sea birt"), lines);  // one letter wrong
  EXPECT_EQ(result.m_status, LookupStatus::kDone);
  EXPECT_EQ(result.m_nBeginning, 0u);
  EXPECT_EQ(result.m_nExact, 0u);
  ASSERT_EQ(result.m_nSimilar, 1u);
  EXPECT_EQ(lines.m_lines[0], (std::pair<std::string, uint32_t>{" Sea Bird", Pos(0, "sea bird")}));
}

// 未登録 first, between and last among the other names: the lists hold
// every other name that begins with the text all the same.
TEST_F(TypedLookupTest, OtherNamesListedWholeWhereverUnregisteredStands) {
  const std::string tokyo = Utf8ToSjis("東京"), tokai = Utf8ToSjis("東海"), kin = Utf8ToSjis("金色");
  for (int at = 0; at <= 4; at += 2) {
    SCOPED_TRACE(at);
    std::vector<std::string> chain = {"sea", "seab", "1st", tokyo, tokai, kin};
    chain.insert(chain.begin() + 2 + at, kUnregistered);
    const auto pos = testing::WriteChainedStallions(m_strData, chain);
    ASSERT_FALSE(pos.empty());
    EXPECT_EQ(List(0, "*"), (Lines{" 1st", " " + kin, " " + tokai, " " + tokyo}));
    EXPECT_EQ(List(0, Utf8ToSjis("東")), (Lines{" " + tokai, " " + tokyo}));
    EXPECT_EQ(List(0, kin), Lines{" " + kin});
    EXPECT_EQ(m_result.m_nExact, pos.at(kin));
    EXPECT_EQ(List(0, "1"), Lines{" 1st"});
    EXPECT_EQ(List(0, kUnregistered), Lines{});
    // Nothing begins with it: similar names instead, after the whole walk.
    CCandidateVector lines;
    const LookupResult result = LookUpTypedName(Lookup(0, Utf8ToSjis("東x")), lines);
    EXPECT_EQ(result.m_nBeginning, 0u);
    EXPECT_EQ(TextsOf(lines), (Lines{" " + tokai, " " + tokyo}));
  }
}

// A record file of one long section, "a0000" on, whose chain leaves the
// file (a link past its end) at record `cut`: a walk that gets there ends
// with a failed read.
class StoppedLookupTest : public test::DocTest {
 protected:
  void WriteSection(uint32_t records, uint32_t cut) {
    std::vector<build::RawRecord> raw(records);
    raw[0].length = 6;
    raw[0].nameField = kUnregistered;
    raw[0].prev = records;
    raw[0].next = 2;
    for (uint32_t n = 2; n <= records; ++n) {
      char name[8];
      std::snprintf(name, sizeof name, "a%04u", n);
      raw[n - 1].length = 5;
      raw[n - 1].nameField = name;
      raw[n - 1].prev = n - 1;
      raw[n - 1].next = n == cut ? 999999 : n == records ? 1 : n + 1;
    }
    ASSERT_TRUE(build::WriteRawRecordFile(DataFile("NEWB0.PRO"), raw));
    ASSERT_TRUE(build::WriteRawIndexFile(DataFile("NEWA3.DAT"), std::vector<uint32_t>(74, 2)));
  }
};

TEST_F(StoppedLookupTest, StopRequestedEndsTheWalkLongBeforeItsEnd) {
  WriteSection(2000, 1000);
  const TypedLookup lookup{m_strData, kStallion, "a"};
  CCandidateVector lines;
  LookupResult result = ListNamesBeginningWith(lookup, lines);
  EXPECT_EQ(result.m_status, LookupStatus::kDone);
  EXPECT_TRUE(result.m_bReadFailed);  // it walked to the broken link
  EXPECT_EQ(lines.m_lines.size(), 999u);

  std::stop_source stop;
  stop.request_stop();
  lines = CCandidateVector();
  result = ListNamesBeginningWith(lookup, lines, stop.get_token());
  EXPECT_EQ(result.m_status, LookupStatus::kCancelled);
  EXPECT_FALSE(result.m_bReadFailed);  // stopped long before the broken link
  EXPECT_TRUE(lines.m_lines.empty());
  EXPECT_EQ(ListSimilarNames(lookup, lines, stop.get_token()).m_status, LookupStatus::kCancelled);
  EXPECT_EQ(LookUpTypedName(TypedLookup{m_strData, kStallion, "b"}, lines, stop.get_token()).m_status,
            LookupStatus::kCancelled);
  EXPECT_TRUE(lines.m_lines.empty());
}

}  // namespace
}  // namespace zelkova
