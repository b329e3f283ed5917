/*
 * Tests the writing of race-record files and graded-race files, checking the bytes on disk as well
 * as what the readers make of them. EncodeRaceRecord is checked alone for its 128-byte layout and
 * its refusals, then CRaceRecordWriter for sorting records into files named after the shown name,
 * whether they are written at the end or streamed. The graded-race tests write lines and look them
 * up again by country and key. Tests that touch the disk share a fixture that gives each of them
 * its own temporary folder.
 */
#include "dbbuild/race_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db_reader.h"
#include "records/graded_race.h"
#include "database/name_format.h"

namespace zelkova::build {
namespace {

using testing::ReadWholeFile;

class RaceFilesTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's of its argument in place, so the pattern must be a writable string,
  // and the changed string is the folder's path.
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "racefiles-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    m_dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::string m_dir;
};

// Builds a record that encodes without complaint when the name is valid, so a test only sets the
// fields it is about.
RaceRecordInput RecordInput(std::string name, uint8_t starts = 10, uint8_t wins = 3) {
  RaceRecordInput s;
  s.name = std::move(name);
  s.careerStarts = starts;
  s.careerWins = wins;
  return s;
}

TEST(RaceRecordEncodeTest, RecordFollowsTheLayout) {
  RaceRecordInput s = RecordInput("deep", 14, 12);
  // Starts run from 1 to 6 and wins from 0 to 5, so that a swapped pair or a shifted age group
  // shows in the bytes.
  for (int a = 0; a < 6; ++a) s.ageStarts[a] = uint8_t(a + 1), s.ageWins[a] = uint8_t(a);
  s.graded = {{'J', "TEN", '1'}, {'F', "A", 'D'}};
  uint8_t rec[128];
  ASSERT_TRUE(EncodeRaceRecord(s, rec, nullptr));
  std::string bytes(reinterpret_cast<char*>(rec), 128);
  // The name is stored behind its length byte. The literal is split because the letters of "deep"
  // are hex digits and would be read as part of the \x04 escape.
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x04" "deep\0", 6));
  // Graded results begin at byte 52 in slots of six bytes: a length, the country, the key and the
  // grade, padded with zeros. {'J', "TEN", '1'} fills its slot with length 5; {'F', "A", 'D'} has
  // length 3 and two bytes of padding.
  EXPECT_EQ(bytes.substr(52, 12), std::string("\x05JTEN1\x03" "FAD\0\0", 12));
  // Ten slots of six bytes take 60 bytes, so the career figures follow at 52 + 60.
  EXPECT_EQ(bytes[52 + 60], 14);
  EXPECT_EQ(bytes[52 + 61], 12);
  // Two zero bytes come first, then six pairs of starts and wins by age; the last pair ends at
  // byte 128, the end of the record.
  EXPECT_EQ(bytes.substr(52 + 62, 14), std::string("\0\0\x01\0\x02\x01\x03\x02\x04\x03\x05\x04\x06\x05", 14));
}

struct FileNameCase {
  std::string stored;
  const char* file;
};

class RaceFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

// A Latin initial is used in its shown capital form and half-width kana as it stands; a
// double-byte character, a digit or a space goes to the shared 漢.DAS.
TEST_P(RaceFileNameTest, ChosenByFirstByteOfShownName) {
  EXPECT_EQ(RaceRecordFileNameOnDisk(GetParam().stored), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Names, RaceFileNameTest,
                         ::testing::Values(FileNameCase{"north star", "N.DAS"},
                                           FileNameCase{"\xC9\xB1", "ﾉ.DAS"},      // ﾉｱ
                                           FileNameCase{"\xAF\xB1", "ｯ.DAS"},      // small kana kept
                                           FileNameCase{"\x8A\xBF\x96\xBC", "漢.DAS"},  // 漢名
                                           FileNameCase{"1st", "漢.DAS"},
                                           FileNameCase{" x", "漢.DAS"}));

TEST_F(RaceFilesTest, WrittenRecordsAreFoundByTheirShownNames) {
  CRaceRecordWriter w;
  ASSERT_TRUE(w.Add(RecordInput("north star", 5, 1)));
  ASSERT_TRUE(w.Add(RecordInput("nile", 7, 2)));
  ASSERT_TRUE(w.Add(RecordInput("blue sky\x87\x55", 9, 4)));  // blue skyⅡ, shown "Blue Sky II"
  ASSERT_TRUE(w.Add(RecordInput("\x8A\xBF\x96\xBC", 3, 0)));
  ASSERT_TRUE(w.Write(m_dir));
  // "north star" and "nile" share N.DAS, so four records make three files, and N.DAS holds two
  // records of 128 bytes.
  EXPECT_EQ(w.FileCount(), 3u);
  EXPECT_EQ(ReadWholeFile(m_dir + "/N.DAS").size(), 256u);
  // The reader compares the formatted stored name with the shown name.
  std::string n = ReadWholeFile(m_dir + "/N.DAS");
  EXPECT_EQ(FormatHorseName(n.substr(1, uint8_t(n[0]))), "North Star");
  EXPECT_EQ(n[52 + 60], 5);
  // The second record starts at byte 128 with its length byte, so its name starts at 129.
  EXPECT_EQ(FormatHorseName(n.substr(129, uint8_t(n[128]))), "Nile");
  std::string b = ReadWholeFile(m_dir + "/B.DAS");
  ASSERT_EQ(b.size(), 128u);
  EXPECT_EQ(FormatHorseName(b.substr(1, uint8_t(b[0]))), "Blue Sky II");
  EXPECT_EQ(ReadWholeFile(m_dir + "/漢.DAS").substr(0, 5), "\x04\x8A\xBF\x96\xBC");
}

// Records sent to their files as they come, some added before the stream
// begins, make the files that writing them all at the end makes.
TEST_F(RaceFilesTest, StreamedRecordsMakeTheFilesOfRecordsWrittenAtTheEnd) {
  std::vector<RaceRecordInput> inputs;
  // The first letters go round the alphabet, which spreads the 2000 records over 26 files with 76
  // or 77 in each. Starts and wins vary independently: record 200 has 0 starts and 4 wins, and the
  // writer has to take it.
  for (int i = 0; i < 2000; ++i)
    inputs.push_back(RecordInput(std::string(1, char('a' + i % 26)) + " horse " + std::to_string(i),
                                 uint8_t(i % 200), uint8_t(i % 7)));
  const std::string whole = m_dir + "/whole", streamed = m_dir + "/streamed";
  std::filesystem::create_directories(whole);
  std::filesystem::create_directories(streamed);
  CRaceRecordWriter atEnd, stream;
  for (const RaceRecordInput& input : inputs) ASSERT_TRUE(atEnd.Add(input));
  ASSERT_TRUE(atEnd.Write(whole));
  // Thirty records reach all 26 letters, and A to D twice, so each file already has content
  // waiting when the stream begins and later records must follow it in order.
  for (size_t i = 0; i < 30; ++i) ASSERT_TRUE(stream.Add(inputs[i]));
  std::string error;
  ASSERT_TRUE(stream.StreamTo(streamed, &error)) << error;
  for (size_t i = 30; i < inputs.size(); ++i) ASSERT_TRUE(stream.Add(inputs[i], &error)) << error;
  // Write is still called after streaming, with the same folder, before the files are compared.
  ASSERT_TRUE(stream.Write(streamed, &error)) << error;
  EXPECT_EQ(stream.FileCount(), 26u);
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string file = std::string(1, c) + ".DAS";
    EXPECT_EQ(ReadWholeFile(streamed + "/" + file), ReadWholeFile(whole + "/" + file)) << file;
  }
}

TEST_F(RaceFilesTest, AStreamToAFolderThatIsNotThereIsRefusedAtItsFirstRecord) {
  CRaceRecordWriter w;
  std::string error;
  ASSERT_TRUE(w.StreamTo(m_dir + "/missing", &error));  // nothing to write yet
  // The file is only created when a record needs it, so the missing folder shows up at Add, not at
  // StreamTo.
  EXPECT_FALSE(w.Add(RecordInput("north star"), &error));
  EXPECT_NE(error.find("cannot create " + m_dir + "/missing/N.DAS"), std::string::npos) << error;
}

struct BadRecord {
  const char* label;
  RaceRecordInput spec;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadRecord; without it a failing case would be printed as raw bytes.
void PrintTo(const BadRecord& b, std::ostream* os) { *os << b.label; }

class RaceRecordErrorTest : public ::testing::TestWithParam<BadRecord> {};

TEST_P(RaceRecordErrorTest, RefusedWithMessage) {
  uint8_t rec[128];
  std::string error;
  EXPECT_FALSE(EncodeRaceRecord(GetParam().spec, rec, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The name is valid, so a refusal can only come from the graded results.
RaceRecordInput WithGraded(std::vector<GradedResult> g) {
  RaceRecordInput s = RecordInput("x");
  s.graded = std::move(g);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Records, RaceRecordErrorTest,
    ::testing::Values(BadRecord{"EmptyName", RecordInput(""), "1 to 51 bytes"},
                      BadRecord{"LongName", RecordInput(std::string(52, 'a')), "1 to 51 bytes"},
                      BadRecord{"EleventhRace", WithGraded(std::vector<GradedResult>(11, {'J', "A", '1'})), "ten"},
                      BadRecord{"LongKey", WithGraded({{'J', "ABCD", '1'}}), "1 to 3 bytes"},
                      BadRecord{"EmptyKey", WithGraded({{'J', "", '1'}}), "1 to 3 bytes"},
                      BadRecord{"Country", WithGraded({{'X', "A", '1'}}), "names no graded-race file"}),
    [](const ::testing::TestParamInfo<BadRecord>& info) { return info.param.label; });

// The '/' with the text after it and the trailing '*' are gone from the names that come back. The
// key is the last field of a line, which is why "A,B" may hold a comma while a name may not.
TEST_F(RaceFilesTest, GradedFilesAreLinesWithCrLfReadBackByKey) {
  std::vector<GradedRaceInput> races = {
      {'J', "\x93\x56\x8D\x63\x8F\xDC", "2000T", 1, "TEN"},  // 天皇賞
      {'R', "gran premio/old name", "2400T", 1, "GP"},
      {'I', "irish derby*", "2400T", 1, "ID"},
      {'J', "local cup", "1800", 4, "A,B"}};
  ASSERT_TRUE(WriteGradedRaceFiles(m_dir, races));
  EXPECT_EQ(ReadWholeFile(m_dir + "/JAP.GRD"),
            "\x93\x56\x8D\x63\x8F\xDC,2000T,1,TEN\r\nlocal cup,1800,4,A,B\r\n");
  EXPECT_FALSE(std::filesystem::exists(m_dir + "/USA.GRD"));
  GradedRace race;
  ASSERT_EQ(FindGradedRace(m_dir, 'R', "GP", &race), GradedLookup::kFound);
  EXPECT_EQ(race.name, "gran premio");
  ASSERT_EQ(FindGradedRace(m_dir, 'I', "ID", &race), GradedLookup::kFound);
  EXPECT_EQ(race.name, "irish derby");
  ASSERT_EQ(FindGradedRace(m_dir, 'J', "A,B", &race), GradedLookup::kFound);
  EXPECT_EQ(race.grade, 4);
}

// Each entry breaks one rule, mostly by a single step past its limit, such as 50 bytes of name
// where 49 fit.
TEST(GradedRaceCheckTest, RefusesWhatAReaderWouldMisread) {
  const std::vector<std::pair<GradedRaceInput, const char*>> bad = {
      {{'X', "race", "2000", 1, "K"}, "names no file"},
      {{'J', "", "2000", 1, "K"}, "1 to 49"},
      {{'J', std::string(50, 'r'), "2000", 1, "K"}, "1 to 49"},
      {{'J', "race", "1234567890", 1, "K"}, "1 to 9"},
      {{'J', "race", "2000", 1, ""}, "key"},
      {{'J', "ra,ce", "2000", 1, "K"}, "comma"},
      {{'J', "race", "2000", 1, "K\r\n"}, "line end"},
      {{'J', " race", "2000", 1, "K"}, "white space"},
      {{'J', "race", "2000", 256, "K"}, "grade"}};
  for (const auto& [race, message] : bad) {
    std::string error;
    EXPECT_FALSE(CheckGradedRace(race, &error)) << message;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
  // The longest name, course and key that are allowed pass together, with grade 0 and no place for
  // an error message.
  EXPECT_TRUE(CheckGradedRace({'U', std::string(49, 'r'), "123456789", 0, "123456789"}, nullptr));
}

}  // namespace
}  // namespace zelkova::build
