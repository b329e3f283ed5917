// The pedigree text file when its directory cannot take it: missing, a
// path through a regular file, read-only, or a full disk. Each output
// fails with 0, leaves the pedigree as it was and leaves no cross list.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/text_output.h"
#include "database/db_test_support.h"
#include "settings/keys.h"

namespace zelkova::test {
namespace {

class TextDirFaultsTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    m_builder.AddHorse(0, "sunday silence", 1986, "halo", "wishing well");
    m_builder.AddHorse(2, "deep river", 2002, "sunday silence", "wind in her hair");
    WriteDatabase();
    Build(2, Pos(2, "deep river"), 5);
    m_strTxt = m_strRoot + "/txt";
    std::filesystem::create_directory(m_strTxt);
    Doc().m_strTxtDir = m_strTxt;
  }

  // Writes without and with append; both must fail and change nothing.
  void ExpectBothOutputsFail() {
    const std::vector<std::string> names = Doc().m_aName;
    for (int append : {0, 1}) {
      EXPECT_EQ(Doc().WritePedigreeText(append), 0) << "append " << append;
      EXPECT_TRUE(Doc().m_aCross.empty());
      EXPECT_EQ(Doc().m_aName, names);
    }
  }

  std::string GenerationFile() const {
    std::string name;
    EXPECT_TRUE(PedigreeTextFileName(*m_pDoc, 0, &name));
    return name;
  }

  std::string m_strTxt;
};

TEST_F(TextDirFaultsTest, MissingDirectory) {
  Doc().m_strTxtDir = m_strRoot + "/no such dir";
  ExpectBothOutputsFail();
}

TEST_F(TextDirFaultsTest, DirectoryPathThroughARegularFile) {
  // Read-only in effect, even for root: nothing can be created below a file.
  std::ofstream(m_strRoot + "/plain") << "x";
  Doc().m_strTxtDir = m_strRoot + "/plain/txt";
  ExpectBothOutputsFail();
}

TEST_F(TextDirFaultsTest, ReadOnlyDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: directory permissions do not apply";
  ASSERT_EQ(::chmod(m_strTxt.c_str(), 0555), 0);
  ExpectBothOutputsFail();
  ::chmod(m_strTxt.c_str(), 0755);
  EXPECT_TRUE(std::filesystem::is_empty(m_strTxt));
}

TEST_F(TextDirFaultsTest, FullDiskWithoutAppend) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full here";
  // The generation file is a link to a device on which every write fails.
  ASSERT_EQ(::symlink("/dev/full", (m_strTxt + "/" + GenerationFile()).c_str()), 0);
  EXPECT_EQ(Doc().WritePedigreeText(0), 0);
  EXPECT_TRUE(Doc().m_aCross.empty());
}

TEST_F(TextDirFaultsTest, FullDiskInAppendMode) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full here";
  ASSERT_TRUE(m_pProfile->WriteProfileString(keys::kEnviron, keys::kFileName, "ped.txt"));
  ASSERT_EQ(::symlink("/dev/full", (m_strTxt + "/ped.txt").c_str()), 0);
  EXPECT_EQ(Doc().WritePedigreeText(1), 0);
  EXPECT_TRUE(Doc().m_aCross.empty());
}

TEST_F(TextDirFaultsTest, DirectoryWhereTheFileShouldBe) {
  ASSERT_TRUE(std::filesystem::create_directory(m_strTxt + "/" + GenerationFile()));
  EXPECT_EQ(Doc().WritePedigreeText(0), 0);
}

TEST_F(TextDirFaultsTest, WritesAgainOnceTheDirectoryIsThere) {
  Doc().m_strTxtDir = m_strRoot + "/later";
  EXPECT_EQ(Doc().WritePedigreeText(0), 0);
  std::filesystem::create_directory(m_strRoot + "/later");
  EXPECT_EQ(Doc().WritePedigreeText(0), 1);
  EXPECT_GT(std::filesystem::file_size(m_strRoot + "/later/" + GenerationFile()), 0u);
}

}  // namespace
}  // namespace zelkova::test
