// The one record reader: the fields a record view decodes, the record
// files of a data directory opened together, and reads that give only
// what a file holds now, also when it is cut short under the reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "database/record_files.h"
#include "db_test_support.h"

namespace zelkova {
namespace {

using build::RawRecord;

RawRecord Horse(const std::string& name, uint32_t sire, uint32_t dam, uint16_t year) {
  RawRecord r;
  r.length = static_cast<uint8_t>(name.size());
  r.nameField = name;
  r.sire = sire;
  r.dam = dam;
  r.prev = 3;
  r.next = 2;
  r.year = year;
  return r;
}

class RecordReaderTest : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    ASSERT_TRUE(build::WriteRawRecordFile(
        DataFile("NEWB0.PRO"),
        {Horse("first", 1, 1, 1970), Horse("second", 0x10203, 5, 1990), Horse("third", 2, 1, 0)}));
  }
};

TEST_F(RecordReaderTest, ViewDecodesEveryField) {
  CRecordFiles files;
  ASSERT_TRUE(files.Open(m_strData, FileReads::kScattered));
  EXPECT_EQ(files.Count(kStallion), 3u);
  const CRecordView record = files.Read({kStallion, 83});
  EXPECT_TRUE(record.IsWhole());
  EXPECT_EQ(record.Name(), "second");
  EXPECT_EQ(record.Number(RecordLink::kSire), 0x10203u);
  EXPECT_EQ(record.Position(RecordLink::kSire), (0x10203u - 1) * 83);
  EXPECT_EQ(record.Position(RecordLink::kDam), 4u * 83);
  EXPECT_EQ(record.Position(RecordLink::kPrev), 2u * 83);
  EXPECT_EQ(record.Position(RecordLink::kNext), 83u);
  EXPECT_EQ(record.Year(), 1990);
}

TEST_F(RecordReaderTest, ReadsPastTheEndOrOfMissingFilesHoldNothing) {
  CRecordFiles files;
  ASSERT_TRUE(files.Open(m_strData, FileReads::kPasses));
  for (RecordRef ref : {RecordRef{kStallion, 3 * 83}, RecordRef{kStallion, dbformat::kUnreadablePosition},
                        RecordRef{kBroodmare, 0}, RecordRef{kNoCategory, 0}}) {
    const CRecordView record = files.Read(ref);
    EXPECT_FALSE(record.HoldsAny()) << ref.category << " " << ref.pos;
    EXPECT_FALSE(record.Name()) << ref.pos;
    EXPECT_FALSE(record.Year()) << ref.pos;
  }
  EXPECT_FALSE(files.IsOpen(kBroodmare));
}

TEST_F(RecordReaderTest, MissingStallionFileIsAWrongDirectory) {
  std::filesystem::remove(DataFile("NEWB0.PRO"));
  ASSERT_TRUE(build::WriteRawRecordFile(DataFile("NEWB1.PRO"), {Horse("mare", 1, 1, 1980)}));
  CRecordFiles files;
  EXPECT_FALSE(files.Open(m_strData, FileReads::kScattered));
  EXPECT_FALSE(files.IsOpen(kBroodmare));
}

// A file cut under the reader, inside the last record it still holds part
// of: the fields the file holds are read, the others fail; nothing reads
// as zeros. Mapped and unmapped alike.
TEST_F(RecordReaderTest, FileCutUnderTheReaderFailsTheFieldsItNoLongerHolds) {
  for (FileReads reads : {FileReads::kScattered, FileReads::kPasses}) {
    SCOPED_TRACE(reads == FileReads::kScattered ? "mapped" : "pread");
    ASSERT_TRUE(build::WriteRawRecordFile(
        DataFile("NEWB0.PRO"),
        {Horse("first", 1, 1, 1970), Horse("second", 2, 1, 1990), Horse("third", 2, 1, 1991)}));
    CRecordFiles files;
    ASSERT_TRUE(files.Open(m_strData, reads));
    EXPECT_EQ(files.Read({kStallion, 2 * 83}).Year(), 1991);
    // Cut after the parents of the second record, before its year.
    ASSERT_EQ(::truncate(DataFile("NEWB0.PRO").c_str(), 83 + 50), 0);
    const CRecordView second = files.Read({kStallion, 83});
    EXPECT_TRUE(second.HoldsAny());
    EXPECT_FALSE(second.IsWhole());
    EXPECT_EQ(second.Name(), "second");
    EXPECT_EQ(second.Number(RecordLink::kSire), 2u);
    EXPECT_FALSE(second.Year());
    EXPECT_EQ(second.Position(RecordLink::kNext), 83u);
    EXPECT_FALSE(files.Read({kStallion, 2 * 83}).HoldsAny());
    EXPECT_EQ(files.Read({kStallion, 0}).Year(), 1970);
  }
}

}  // namespace
}  // namespace zelkova
