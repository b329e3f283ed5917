// The files written by the builder's race-file writers read back through
// the race-record scan and the graded-race lookup.
#include <gtest/gtest.h>

#include "dbbuild/race_files.h"
#include "records/race_record.h"
#include "records/results_text.h"
#include "records_fixture.h"

namespace zelkova::testing {
namespace {

class RaceFilesRoundTripTest : public RecordsTest {};

// Takes one horse through the whole path, from the writers' input to the finished texts, so the
// two sides must agree on file names, record layout and keys.
TEST_F(RaceFilesRoundTripTest, WrittenRecordAndRacesAreShown) {
  build::RaceRecordInput horse;
  horse.name = "deep impact";
  horse.careerStarts = 14;
  horse.careerWins = 12;
  horse.ageStarts[0] = 7;
  horse.ageWins[0] = 7;
  // The finish codes come out as text: '1' as 1着 and 'c', the third letter, as 3失.
  horse.graded = {{'J', "DBY", '1'}, {'F', "ARC", 'c'}};
  build::RaceRecordInput kana;
  kana.name = "\xBC\xDE\xAC\xAF\xB8";  // ｼﾞｬｯｸ
  kana.careerStarts = 1;
  build::CRaceRecordWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Add(horse, &error)) << error;
  ASSERT_TRUE(writer.Add(kana, &error)) << error;
  ASSERT_TRUE(writer.Write(m_doc->Directories().m_strSeisekiDir, &error)) << error;
  ASSERT_TRUE(build::WriteGradedRaceFiles(
      m_doc->Directories().m_strG1Dir,
      {{'J', "Tokyo Yushun/Japanese Derby", "2400T", 1, "DBY"},
       {'F', "Prix de l'Arc*de Triomphe", "2400T", 1, "ARC"}},
      &error))
      << error;

  ShowHorse("Deep Impact");
  CResultsData data(*m_doc, "Deep Impact");
  ASSERT_TRUE(data.Load());
  EXPECT_EQ(data.CareerText(), "\x92\xCA\x8E\x5A\x90\xAC\x90\xD1 14\x90\xED 12\x8F\x9F");
  // The names are cut at the slash and the star before they are padded to 20 columns. The order of
  // the lines is that of horse.graded.
  EXPECT_EQ(data.RaceText(),
            "Tokyo Yushun        \x82\x66\xFA\x4A:  2400\x8E\xC5: 1\x92\x85\r\n"
            "Prix de l'Arc       \x82\x66\xFA\x4A:  2400\x8E\xC5: 3\x8E\xB8\r\n");

  // The stored name has the small ｯ (0xAF) and the one asked for the full-size ﾂ (0xC2); both
  // start with 0xBC, so the same file is searched.
  ShowHorse("\xBC\xDE\xAC\xC2\xB8");  // ｼﾞｬﾂｸ finds ｼﾞｬｯｸ
  RaceResultBlock block{};
  ASSERT_TRUE(FindRaceRecord(*m_doc, m_strShownName, block));
  EXPECT_EQ(block[kBlockOffCareerStarts], 1);
  // Covers both lookups: every file they needed was found under the name the writers gave it.
  EXPECT_TRUE(m_notifier.messages.empty());
}

}  // namespace
}  // namespace zelkova::testing
