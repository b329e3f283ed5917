// Each output reads the record files once: the text file and the cross
// table build a pedigree of their own over files opened once, each record
// read once, and leave the chart's pedigree alone; a family list passes
// once over each file. Counted through the document's file opener.
#include <gtest/gtest.h>

#include "analysis/cross_analysis.h"
#include "analysis/text_output.h"
#include "database/pedigree_build.h"
#include "database/pedigree_index.h"
#include "database/record_files.h"
#include "db_test_support.h"
#include "records/family_records.h"

namespace zelkova {
namespace {

class OutputReadsTest : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    m_builder.AddHorse(2, "foal", 2020, "sire", "dam");
    m_builder.AddHorse(0, "sire", 2010, "grandsire", "granddam");
    m_builder.AddHorse(1, "dam", 2012, "grandsire", "");
    m_builder.AddHorse(0, "grandsire", 2000);
    m_builder.AddHorse(1, "granddam", 2001);
    WriteDatabase();
    m_strTxt = m_strRoot + "/txt";
    std::filesystem::create_directory(m_strTxt);
    testing::SetDirectory(Doc(), &DocDirectories::m_strTxtDir, m_strTxt);
    ASSERT_TRUE(Doc().OpenSubject(Foal()));
    m_files.Reset();
  }
  PedigreeSubject Foal() const { return {kInTraining, Pos(2, "foal")}; }

  static int RecordReads(const testing::CCountingOpener& files) {
    int read = 0;
    for (const char* name : dbformat::kRecordFile) read += files.Of(name).records;
    return read;
  }
  // The reads of a record that one build of `subject` makes: at most one
  // per ancestor (a record read again at once comes from the reader's
  // buffer).
  int OneBuild(const PedigreeSubject& subject, int generations) {
    testing::CCountingOpener counting(FileReads::kScattered);
    CRecordFiles files;
    EXPECT_TRUE(files.Open(m_strData, FileReads::kScattered, &counting));
    BuildPedigree(files, subject, generations);
    EXPECT_LE(RecordReads(counting), int(EntryCount(generations)));
    return RecordReads(counting);
  }
  // Every record file opened once, and the reads of one build of `subject`.
  void ExpectOneBuild(const PedigreeSubject& subject, int generations) {
    for (const char* name : dbformat::kRecordFile) EXPECT_EQ(m_files.Of(name).opens, 1) << name;
    EXPECT_EQ(RecordReads(m_files), OneBuild(subject, generations));
    EXPECT_EQ(m_files.OpenNow(), 0);
  }

  std::string m_strTxt;
};

TEST_F(OutputReadsTest, TextFileBuildsItsPedigreeOnce) {
  const Pedigree chart = Doc().Shown();
  for (int generations : {3, 5, 7}) {
    SCOPED_TRACE(generations);
    m_files.Reset();
    Pedigree pedigree;
    ASSERT_TRUE(Doc().BuildPedigree(Foal(), generations, &pedigree));
    ASSERT_EQ(WritePedigreeText(pedigree, *m_pProfile, m_strTxt, false), 1);
    // The build reads each of its ancestors once; the text file reads nothing.
    ExpectOneBuild(Foal(), generations);
    EXPECT_EQ(testing::Names(Doc().Shown()), testing::Names(chart));
    EXPECT_EQ(Doc().History().size(), 1u);
  }
}

TEST_F(OutputReadsTest, SixGenerationCrossTableBuildsOnce) {
  Pedigree six;
  ASSERT_TRUE(Doc().BuildPedigree(*Doc().ShownSubject(), 6, &six));
  ExpectOneBuild(Foal(), 6);
  EXPECT_FALSE(CrossesOf(six, 6).empty());  // grandsire on both sides
  EXPECT_EQ(Doc().Shown().m_nGenerations, 5);
}

TEST_F(OutputReadsTest, FamilyListsPassOnceOverEachFile) {
  const FamilyDirectories dirs = DirectoriesOf(Doc());
  const OffspringList offspring = ReadOffspring(dirs, kStallion, Pos(0, "grandsire"), Doc().Files());
  ASSERT_EQ(offspring.status, FamilyStatus::kOk);
  EXPECT_EQ(offspring.offspring.size(), 2u);
  for (const char* name : dbformat::kRecordFile) {
    EXPECT_EQ(m_files.Of(name).opens, 1) << name;
    EXPECT_EQ(m_files.Of(name).passed, m_files.Of(name).length) << name;
  }
  EXPECT_EQ(m_files.OpenNow(), 0);
}

}  // namespace
}  // namespace zelkova
