// Record positions, the reads of names, links and index slots, and the
// opening of the file sets.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/category_files.h"
#include "database/db_format.h"
#include "database/record_files.h"
#include "db_test_support.h"

namespace zelkova {
namespace {

using build::RawRecord;
using build::WriteRawIndexFile;
using build::WriteRawRecordFile;

// Checks the step from record numbers to file positions, then the reads and opens built on it. The
// tests write raw record and index files, so lengths, links and slots can take values of their
// choosing, and read them back through CCategoryFiles, CRecordFiles or the document. A failed read
// is told by a flag, not by the returned value, so the tests look at ReadFailed and clear it
// between reads. Only the document's opens report to the notifier.
struct PositionCase {
  uint8_t b0, b1, b2;
  uint32_t pos;
};

class RecordPositionTest : public ::testing::TestWithParam<PositionCase> {};

// Record numbers are stored low byte first and count from 1, so the position is (number - 1) * 83.
// Bytes 00 01 00 make 256, hence 255 * 83 = 21165; the largest three-byte number still gives a
// position within 32 bits.
TEST_P(RecordPositionTest, ConvertsRecordNumbers) {
  const PositionCase& c = GetParam();
  const unsigned char number[dbformat::kRecNumSize] = {c.b0, c.b1, c.b2, 0};
  EXPECT_EQ(dbformat::PositionOfNumber(dbformat::DecodeRecordNumber(number)), c.pos);
}

INSTANTIATE_TEST_SUITE_P(Numbers, RecordPositionTest,
                         ::testing::Values(PositionCase{1, 0, 0, 0u}, PositionCase{2, 0, 0, 83u},
                                           PositionCase{0x00, 0x01, 0x00, 255u * 83u},
                                           PositionCase{0xFF, 0xFF, 0xFF, 1392508762u}));

class DbFilesTest : public test::DocTest {
 protected:
  // One record file for category 0 holding `records`, with index slots.
  void WriteRecords(const std::vector<RawRecord>& records,
                    const std::vector<uint32_t>& slots = std::vector<uint32_t>(74, 1)) {
    // A failed ASSERT here leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(WriteRawRecordFile(DataFile("NEWB0.PRO"), records));
    ASSERT_TRUE(WriteRawIndexFile(DataFile("NEWA3.DAT"), slots));
  }
  // The reads of the lookup's walk over the files of category 0.
  std::string ReadName0(uint32_t pos) {
    CCategoryFiles files;
    EXPECT_TRUE(files.Open(m_strData, kStallion));
    std::string name = files.ReadName(pos);
    // Each call opens its own files, whose flag is gone on return, so it is gathered here and an
    // earlier failure is kept.
    m_bReadFailed = m_bReadFailed || files.ReadFailed();
    return name;
  }
  bool m_bReadFailed = false;
};

// The name ends at the length byte, the first zero byte or the end of the 25-byte field, whichever
// comes first. A length of 200 is cut to the field and does not count as a failed read.
TEST_F(DbFilesTest, ReadNameHonoursLengthAndZeroByte) {
  const std::string full25 = "abcdefghijklmnopqrstuvwxy";
  std::vector<RawRecord> records(5);
  records[0].length = 0;
  records[0].nameField = "ignored";
  records[1].length = 5;
  // The explicit size 5 keeps the bytes after the zero, which a plain literal would drop.
  records[1].nameField = std::string("ab\0cd", 5);
  records[2].length = 25;
  records[2].nameField = full25;
  records[3].length = 3;
  records[3].nameField = "abcdef";
  records[4].length = 200;  // damaged: the whole field is used
  records[4].nameField = full25;
  WriteRecords(records);
  EXPECT_EQ(ReadName0(0), "");
  EXPECT_EQ(ReadName0(83), "ab");
  EXPECT_EQ(ReadName0(2 * 83), full25);
  EXPECT_EQ(ReadName0(3 * 83), "abc");
  EXPECT_EQ(ReadName0(4 * 83), full25);
  EXPECT_FALSE(m_bReadFailed);
}

TEST_F(DbFilesTest, ReadLinkAndIndexSlotGivePositions) {
  std::vector<RawRecord> records(3);
  records[1].prev = 1;
  records[1].next = 3;
  std::vector<uint32_t> slots(74, 1);
  slots[5] = 3;
  WriteRecords(records, slots);
  CCategoryFiles files;
  ASSERT_TRUE(files.Open(m_strData, kStallion));
  // Position 83 is records[1]. True follows next (record 3, position 166), false follows prev
  // (record 1, position 0).
  EXPECT_EQ(files.ReadLink(83, true), 2u * 83);
  EXPECT_EQ(files.ReadLink(83, false), 0u);
  EXPECT_EQ(files.ReadIndexSlot(5), 2u * 83);
  EXPECT_EQ(files.ReadIndexSlot(73), 0u);
  EXPECT_FALSE(files.ReadFailed());
}

TEST_F(DbFilesTest, ReadsOutsideTheFilesFailCleanly) {
  WriteRecords(std::vector<RawRecord>(2));
  CCategoryFiles files;
  ASSERT_TRUE(files.Open(m_strData, kStallion));
  const uint32_t recordZero = dbformat::kUnreadablePosition;
  // Two records make 166 bytes: 2 * 83 starts right at the end, and 83 + 70 = 153 leaves just 13
  // bytes.
  const uint32_t cases[] = {recordZero, 2 * 83, 83 + 70, 0xFFFFFFFFu};  // 83 + 70: short read
  for (uint32_t pos : cases) {
    files.ClearReadFailed();
    EXPECT_EQ(files.ReadName(pos), "") << pos;
    EXPECT_TRUE(files.ReadFailed()) << pos;
  }
  files.ClearReadFailed();
  files.ReadIndexSlot(74);
  EXPECT_TRUE(files.ReadFailed());
  files.ClearReadFailed();
  files.ReadIndexSlot(-1);
  EXPECT_TRUE(files.ReadFailed());
  // The second and third files of the set are missing.
  CCategoryFiles mares;
  // Open succeeds because NEWB0.PRO and NEWA3.DAT exist; the missing broodmare files show only
  // when read.
  ASSERT_TRUE(mares.Open(m_strData, kBroodmare));
  mares.ReadLink(0, true);
  EXPECT_TRUE(mares.ReadFailed());
}

// NEWB0.PRO is needed whatever the category: the broodmare file is there, yet the lookup of a
// broodmare record fails with one message.
TEST_F(DbFilesTest, MissingFirstRecordFileIsReportedOnce) {
  ASSERT_TRUE(WriteRawRecordFile(DataFile("NEWB1.PRO"), std::vector<RawRecord>(1)));
  EXPECT_FALSE(Doc().HoldsRecord({kBroodmare, 0}));
  ASSERT_EQ(m_notifier.m_texts.size(), 1u);
  EXPECT_EQ(m_notifier.m_texts[0], msg::kBadDirectory);
  EXPECT_EQ(m_notifier.m_captions[0], msg::kCaption);
  EXPECT_EQ(m_files.OpenNow(), 0);  // every file closed again
}

TEST_F(DbFilesTest, MissingLaterFilesAreNotReported) {
  ASSERT_TRUE(WriteRawRecordFile(DataFile("NEWB0.PRO"), std::vector<RawRecord>(1)));
  ASSERT_TRUE(WriteRawIndexFile(DataFile("NEWA3.DAT"), std::vector<uint32_t>(74, 1)));
  CRecordFiles records;
  EXPECT_TRUE(records.Open(m_strData, FileReads::kScattered));
  EXPECT_TRUE(records.IsOpen(kStallion));
  EXPECT_FALSE(records.IsOpen(kBroodmare));
  CCategoryFiles training;
  EXPECT_TRUE(training.Open(m_strData, kInTraining));
  // 0 is also the valid position of record 1, so only the flag tells this failure apart.
  EXPECT_EQ(training.ReadIndexSlot(0), 0u);
  EXPECT_TRUE(training.ReadFailed());  // NEWA5.DAT is missing
  EXPECT_TRUE(Doc().HoldsRecord({kStallion, 0}));
  EXPECT_TRUE(m_notifier.m_texts.empty());
  records.Close();
  training.Close();
  records.Close();  // closing closed files does nothing
  EXPECT_FALSE(records.IsOpen(kStallion));
  // This counts the document's files only; records and training were opened without m_files.
  EXPECT_EQ(m_files.OpenNow(), 0);
}

// NEWA3.DAT, unlike the later index files, must exist for a lookup; its absence gives position 0
// and a single message.
TEST_F(DbFilesTest, MissingIndexFileIsReportedOnce) {
  ASSERT_TRUE(WriteRawRecordFile(DataFile("NEWB0.PRO"), std::vector<RawRecord>(1)));
  EXPECT_EQ(Find(0, "a"), 0u);
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
}

TEST_F(DbFilesTest, EmptyDataDirectoryIsReported) {
  testing::SetDirectory(Doc(), &DocDirectories::m_strDataDir, "");
  EXPECT_FALSE(Doc().OpenSubject({kStallion, 0}));
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
}

}  // namespace
}  // namespace zelkova
