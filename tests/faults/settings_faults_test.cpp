// The settings file when it cannot be written: a path through a regular
// file, and a disk that fills up in the middle of the rewrite. (A directory
// at the file's place and a writer killed mid-write are covered with the
// settings tests.) The old file always survives whole.
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <string>

#include "database/db_test_support.h"
#include "settings/profile.h"
#include "tools/db_reader.h"

namespace zelkova::test {
namespace {

class SettingsFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { m_strDir = MakeTempDir(); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_strDir, ec);
  }
  std::string m_strDir;
};

TEST_F(SettingsFaultsTest, PathThroughARegularFileFailsAndReadsDefaults) {
  std::ofstream(m_strDir + "/plain") << "x";
  CProfile profile(m_strDir + "/plain/zelkova/ZELKOVA.INI");
  EXPECT_FALSE(profile.WriteProfileString("Environ.", "Dir", "/d"));
  EXPECT_FALSE(profile.WriteProfileInt("Environ.", "DataMode", 3));
  EXPECT_EQ(profile.GetProfileString("Environ.", "Dir", "def"), "def");
  EXPECT_EQ(profile.GetProfileInt("Environ.", "DataMode", 2), 2);
}

TEST_F(SettingsFaultsTest, DocumentWithAnUnwritableSettingsFileStillCloses) {
  std::ofstream(m_strDir + "/plain") << "x";
  CProfile profile(m_strDir + "/plain/ZELKOVA.INI");
  CRecordingNotifier notifier;
  {
    CPedigreeDoc doc(profile, notifier);
    EXPECT_EQ(doc.m_strDataDir, "");
    doc.m_strDataDir = "/somewhere";
  }  // the failed writes of the destructor are not reported
  EXPECT_TRUE(notifier.m_texts.empty());
}

TEST_F(SettingsFaultsTest, DiskFullDuringTheRewriteKeepsTheOldFile) {
  const std::string path = m_strDir + "/ZELKOVA.INI";
  std::string old = "[Environ.]\r\nDir=/old\r\n[Big]\r\n";
  for (int i = 0; i < 200; ++i) old += "k" + std::to_string(i) + "=" + std::string(30, 'v') + "\r\n";
  std::ofstream(path, std::ios::binary) << old;

  // A file-size limit below the new file's size fails the write part-way,
  // as a full disk does.
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limit = saved;
  limit.rlim_cur = old.size() / 2;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  CProfile profile(path);
  const bool written = profile.WriteProfileString("Environ.", "Dir", "/new");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(zelkova::testing::ReadWholeFile(path), old);
  EXPECT_EQ(profile.GetProfileString("Environ.", "Dir", ""), "/old");
  // No temporary file is left beside it.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(m_strDir))
    if (entry.path().filename().string().rfind("ZELKOVA.INI", 0) == 0 &&
        entry.path().filename() != "ZELKOVA.INI" && entry.path().extension() != ".lock")
      ++files;
  EXPECT_EQ(files, 0u);
}

}  // namespace
}  // namespace zelkova::test
