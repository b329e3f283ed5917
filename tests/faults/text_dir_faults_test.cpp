// The pedigree text file when its directory cannot take it: missing, a
// path through a regular file, read-only, a full disk, or a symlink or FIFO
// at the output's name. Each output fails with 0, leaves the pedigree as it
// was and leaves no cross list.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/text_output.h"
#include "database/db_test_support.h"
#include "settings/keys.h"
#include "tools/db_reader.h"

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
    testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strTxtDir, m_strTxt);
  }

  // Writes without and with append; both must fail and change nothing.
  void ExpectBothOutputsFail() {
    const std::vector<std::string> names = testing::Names(Doc().Shown());
    for (int append : {0, 1}) {
      EXPECT_EQ(WriteText(append), 0) << "append " << append;
      EXPECT_EQ(testing::Names(Doc().Shown()), names);
    }
  }

  std::string GenerationFile() const {
    std::string name;
    EXPECT_TRUE(PedigreeTextFileName(m_pDoc->Shown(), *m_pProfile, false, &name));
    return name;
  }

  std::string m_strTxt;
};

TEST_F(TextDirFaultsTest, MissingDirectory) {
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strTxtDir, m_strRoot + "/no such dir");
  ExpectBothOutputsFail();
}

TEST_F(TextDirFaultsTest, DirectoryPathThroughARegularFile) {
  // Read-only in effect, even for root: nothing can be created below a file.
  std::ofstream(m_strRoot + "/plain") << "x";
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strTxtDir, m_strRoot + "/plain/txt");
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
  // A file-size limit of nothing fails every write, as a full disk does.
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limit = saved;
  limit.rlim_cur = 0;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const int written = WriteText(0);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(std::filesystem::file_size(m_strTxt + "/" + GenerationFile()), 0u);
}

TEST_F(TextDirFaultsTest, FullDiskInAppendMode) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full here";
  // The append file is a device on which every write fails.
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strTxtDir, "/dev");
  ASSERT_TRUE(m_pProfile->WriteProfileString(keys::kEnviron, keys::kFileName, "full"));
  EXPECT_EQ(WriteText(1), 0);
}

// A symlink at the output's name, to a file outside the text directory:
// with or without append, existing or dangling, the output is refused and
// nothing outside changes or appears.
TEST_F(TextDirFaultsTest, SymlinkAtTheOutputNameIsRefused) {
  ASSERT_TRUE(m_pProfile->WriteProfileString(keys::kEnviron, keys::kFileName, "ped.txt"));
  const std::string outside = m_strRoot + "/outside";
  std::filesystem::create_directory(outside);
  struct Case {
    std::string name;  // the output's name in the text directory
    int append;
    bool existing;     // whether the file the link names exists
  };
  const Case cases[] = {
      {GenerationFile(), 0, true}, {GenerationFile(), 0, false},
      {"ped.txt", 1, true},        {"ped.txt", 1, false},
  };
  for (const Case& c : cases) {
    const std::string target = outside + "/victim";
    std::filesystem::remove(target);
    if (c.existing) std::ofstream(target) << "precious\n";
    const std::string link = m_strTxt + "/" + c.name;
    std::filesystem::remove(link);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(WriteText(c.append), 0) << c.name << " append " << c.append;
    if (c.existing)
      EXPECT_EQ(zelkova::testing::ReadWholeFile(target), "precious\n");
    else
      EXPECT_FALSE(std::filesystem::exists(target)) << "created through the link";
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::filesystem::remove(link);
  }
}

TEST_F(TextDirFaultsTest, TextDirectoryThatIsASymlinkKeepsWorking) {
  const std::string link = m_strRoot + "/txtlink";
  std::filesystem::create_directory_symlink(m_strTxt, link);
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strTxtDir, link);
  EXPECT_EQ(WriteText(0), 1);
  EXPECT_GT(std::filesystem::file_size(m_strTxt + "/" + GenerationFile()), 0u);
  ASSERT_TRUE(m_pProfile->WriteProfileString(keys::kEnviron, keys::kFileName, "ped.txt"));
  EXPECT_EQ(WriteText(1), 1);
  EXPECT_GT(std::filesystem::file_size(m_strTxt + "/ped.txt"), 0u);
}

TEST_F(TextDirFaultsTest, FifoAtTheOutputNameDoesNotWait) {
  ASSERT_EQ(::mkfifo((m_strTxt + "/" + GenerationFile()).c_str(), 0600), 0);
  ::alarm(30);  // an open that waited for a reader would never return
  EXPECT_EQ(WriteText(0), 0);
  ::alarm(0);
}

TEST_F(TextDirFaultsTest, DirectoryWhereTheFileShouldBe) {
  ASSERT_TRUE(std::filesystem::create_directory(m_strTxt + "/" + GenerationFile()));
  EXPECT_EQ(WriteText(0), 0);
}

TEST_F(TextDirFaultsTest, WritesAgainOnceTheDirectoryIsThere) {
  testing::SetDirectory(Doc(), &zelkova::DocDirectories::m_strTxtDir, m_strRoot + "/later");
  EXPECT_EQ(WriteText(0), 0);
  std::filesystem::create_directory(m_strRoot + "/later");
  EXPECT_EQ(WriteText(0), 1);
  EXPECT_GT(std::filesystem::file_size(m_strRoot + "/later/" + GenerationFile()), 0u);
}

}  // namespace
}  // namespace zelkova::test
