// Record positions, the reads of names, links and index slots, and the
// opening of the file sets.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/db_format.h"
#include "db_test_support.h"

namespace zelkova {
namespace {

using build::RawRecord;
using build::WriteRawIndexFile;
using build::WriteRawRecordFile;

// Checks the low-level reads on files written record by record, so that lengths, links and slots
// can hold values of the test's choosing, damaged ones included. Record numbers count from 1 and
// become byte positions in steps of 83. A read needs its file set opened first; a failed one sets
// a flag that stays for the caller to test and clear, while a failed opening goes to the notifier.
struct PositionCase {
  uint8_t b0, b1, b2;
  uint32_t pos;
};

class RecordPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(RecordPositionTest, ConvertsRecordNumbers) {
  const PositionCase& c = GetParam();
  EXPECT_EQ(CPedigreeDoc::RecordPosition(c.b0, c.b1, c.b2), c.pos);
}

// The first byte is the lowest: 0x00, 0x01, 0x00 is record 256, at 255 * 83. The largest number,
// 16777215, gives 16777214 * 83 = 1392508762, which still fits in 32 bits.
INSTANTIATE_TEST_SUITE_P(Numbers, RecordPositionTest,
                         ::testing::Values(PositionCase{1, 0, 0, 0u}, PositionCase{2, 0, 0, 83u},
                                           PositionCase{0x00, 0x01, 0x00, 255u * 83u},
                                           PositionCase{0xFF, 0xFF, 0xFF, 1392508762u}));

class DbFilesTest : public test::DocTest {
 protected:
  // One record file for category 0 holding `records`, with index slots.
  void WriteRecords(const std::vector<RawRecord>& records,
                    const std::vector<uint32_t>& slots = std::vector<uint32_t>(74, 1)) {
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(WriteRawRecordFile(DataFile("NEWB0.PRO"), records));
    ASSERT_TRUE(WriteRawIndexFile(DataFile("NEWA3.DAT"), slots));
  }
  // EXPECT is used because ASSERT cannot appear in a function that returns a value.
  std::string ReadName0(uint32_t pos) {
    EXPECT_TRUE(Doc().OpenProFiles());
    std::string name = Doc().ReadName(kStallion, pos);
    Doc().CloseProFiles();
    return name;
  }
};

// The name ends at the length byte's count or at the first zero byte, whichever comes first, and
// never runs past the 25-byte field.
TEST_F(DbFilesTest, ReadNameHonoursLengthAndZeroByte) {
  const std::string full25 = "abcdefghijklmnopqrstuvwxy";
  std::vector<RawRecord> records(5);
  records[0].length = 0;
  records[0].nameField = "ignored";
  records[1].length = 5;
  // The explicit size keeps the bytes after the zero; without it the string would be just "ab".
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
  EXPECT_FALSE(Doc().ReadFailed());
}

TEST_F(DbFilesTest, ReadLinkAndIndexSlotGivePositions) {
  std::vector<RawRecord> records(3);
  records[1].prev = 1;
  records[1].next = 3;
  std::vector<uint32_t> slots(74, 1);
  slots[5] = 3;
  WriteRecords(records, slots);
  ASSERT_TRUE(Doc().OpenProFiles());
  ASSERT_TRUE(Doc().OpenDatFiles());
  // The last argument picks the link: 1 for next (record 3, position 166), 0 for prev (record 1,
  // position 0). Position 0 is thus a valid result, and just ReadFailed() tells it from a failure.
  EXPECT_EQ(Doc().ReadLink(kStallion, 83, 1), 2u * 83);
  EXPECT_EQ(Doc().ReadLink(kStallion, 83, 0), 0u);
  EXPECT_EQ(Doc().ReadIndexSlot(kStallion, 5), 2u * 83);
  EXPECT_EQ(Doc().ReadIndexSlot(kStallion, 73), 0u);
  EXPECT_FALSE(Doc().ReadFailed());
  Doc().CloseProFiles();
  Doc().CloseDatFiles();
}

TEST_F(DbFilesTest, ReadsOutsideTheFilesFailCleanly) {
  WriteRecords(std::vector<RawRecord>(2));
  ASSERT_TRUE(Doc().OpenProFiles());
  ASSERT_TRUE(Doc().OpenDatFiles());
  const uint32_t recordZero = CPedigreeDoc::RecordPosition(0, 0, 0);
  // Two records fill 166 bytes, so 2 * 83 is the first position past the end. At 83 + 70 = 153
  // there are 13 bytes left, too few for a name field, and the result is empty, not a partial
  // name.
  const uint32_t cases[] = {recordZero, 2 * 83, 83 + 70, 0xFFFFFFFFu};  // 83 + 70: short read
  for (uint32_t pos : cases) {
    // Cleared before each read, so that a failure left by the previous case cannot satisfy the
    // check.
    Doc().ClearReadFailed();
    EXPECT_EQ(Doc().ReadName(kStallion, pos), "") << pos;
    EXPECT_TRUE(Doc().ReadFailed()) << pos;
  }
  Doc().ClearReadFailed();
  // Slots run from 0 to 73, so 74 and -1 are the nearest values outside.
  Doc().ReadIndexSlot(kStallion, 74);
  EXPECT_TRUE(Doc().ReadFailed());
  Doc().ClearReadFailed();
  Doc().ReadIndexSlot(kStallion, -1);
  EXPECT_TRUE(Doc().ReadFailed());
  // The second and third files of the set are missing.
  Doc().ClearReadFailed();
  Doc().ReadLink(kBroodmare, 0, 1);
  EXPECT_TRUE(Doc().ReadFailed());
  Doc().CloseProFiles();
  Doc().CloseDatFiles();
}

TEST_F(DbFilesTest, MissingFirstRecordFileIsReportedOnce) {
  ASSERT_TRUE(WriteRawRecordFile(DataFile("NEWB1.PRO"), std::vector<RawRecord>(1)));
  EXPECT_FALSE(Doc().OpenProFiles());
  ASSERT_EQ(m_notifier.m_texts.size(), 1u);
  EXPECT_EQ(m_notifier.m_texts[0], msg::kBadDirectory);
  EXPECT_EQ(m_notifier.m_captions[0], msg::kCaption);
  // The second file exists here, so a failed opening must not leave it open either.
  for (const CBinaryFile& file : Doc().m_filePro) EXPECT_FALSE(file.IsOpen());
}

// Just the first file of a set is required; the others stay closed and the opening still succeeds
// without a message.
TEST_F(DbFilesTest, MissingLaterFilesAreNotReported) {
  ASSERT_TRUE(WriteRawRecordFile(DataFile("NEWB0.PRO"), std::vector<RawRecord>(1)));
  ASSERT_TRUE(WriteRawIndexFile(DataFile("NEWA3.DAT"), std::vector<uint32_t>(74, 1)));
  EXPECT_TRUE(Doc().OpenProFiles());
  EXPECT_TRUE(Doc().OpenDatFiles());
  EXPECT_TRUE(m_notifier.m_texts.empty());
  EXPECT_TRUE(Doc().m_filePro[0].IsOpen());
  EXPECT_FALSE(Doc().m_filePro[1].IsOpen());
  EXPECT_FALSE(Doc().m_fileDat[2].IsOpen());
  Doc().CloseProFiles();
  Doc().CloseDatFiles();
  for (int c = 0; c < 3; ++c) {
    EXPECT_FALSE(Doc().m_filePro[c].IsOpen());
    EXPECT_FALSE(Doc().m_fileDat[c].IsOpen());
  }
  Doc().CloseProFiles();  // closing closed files does nothing
}

TEST_F(DbFilesTest, MissingIndexFileIsReportedOnce) {
  ASSERT_TRUE(WriteRawRecordFile(DataFile("NEWB0.PRO"), std::vector<RawRecord>(1)));
  EXPECT_FALSE(Doc().OpenDatFiles());
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
}

TEST_F(DbFilesTest, EmptyDataDirectoryIsReported) {
  // An empty directory setting is treated like a wrong one: the opening fails with one message.
  Doc().m_strDataDir = "";
  EXPECT_FALSE(Doc().OpenProFiles());
  EXPECT_EQ(m_notifier.m_texts.size(), 1u);
}

}  // namespace
}  // namespace zelkova
