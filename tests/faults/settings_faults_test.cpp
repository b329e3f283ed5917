// The settings file when it cannot be written: a path through a regular
// file, and a disk that fills up in the middle of the rewrite; when it is
// not a regular file (a FIFO, a directory, a device), a symlink, or left
// with a killed writer's temporary file beside it. (A writer killed
// mid-write is covered with the settings tests.) The old file always
// survives whole.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <set>
#include <string>

#include "database/db_test_support.h"
#include "platform/file_size_signal.h"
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
  std::set<std::string> Names(const std::string& dir) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      names.insert(entry.path().filename());
    return names;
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
    EXPECT_EQ(doc.Directories().m_strDataDir, "");
    testing::SetDirectory(doc, &zelkova::DocDirectories::m_strDataDir, "/somewhere");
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

TEST_F(SettingsFaultsTest, NonRegularFileReadsAsMissingAndIsNeverWritten) {
  ASSERT_EQ(::mkfifo((m_strDir + "/fifo.ini").c_str(), 0600), 0);
  std::filesystem::create_directory(m_strDir + "/dir.ini");
  const std::string paths[] = {m_strDir + "/fifo.ini", m_strDir + "/dir.ini", "/dev/zero"};
  for (const std::string& path : paths) {
    CProfile profile(path);
    // A read that waited for a writer of the FIFO would never return.
    ::alarm(30);
    EXPECT_TRUE(profile.NotRegularFile()) << path;
    EXPECT_EQ(profile.GetProfileString("Environ.", "Dir", "def"), "def") << path;
    EXPECT_EQ(profile.GetProfileInt("Environ.", "DataMode", 2), 2) << path;
    EXPECT_FALSE(profile.WriteProfileString("Environ.", "Dir", "/d")) << path;
    ::alarm(0);
  }
  struct stat st;
  ASSERT_EQ(::lstat((m_strDir + "/fifo.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_empty(m_strDir + "/dir.ini"));
  EXPECT_EQ(Names(m_strDir), (std::set<std::string>{"fifo.ini", "dir.ini"}));
  // A regular file and a missing one are not reported.
  EXPECT_FALSE(CProfile(m_strDir + "/missing.ini").NotRegularFile());
  std::ofstream(m_strDir + "/plain.ini") << "[S]\r\nk=1\r\n";
  EXPECT_FALSE(CProfile(m_strDir + "/plain.ini").NotRegularFile());
}

TEST_F(SettingsFaultsTest, SymlinkedFileIsReplacedWhereItPointsAndTheLinkStays) {
  const std::string real = m_strDir + "/real";
  std::filesystem::create_directory(real);
  std::ofstream(real + "/ZELKOVA.INI", std::ios::binary) << "; mine\r\n[Environ.]\r\nDir=/old\r\n";
  const std::string link = m_strDir + "/ZELKOVA.INI";
  std::filesystem::create_symlink(real + "/ZELKOVA.INI", link);
  CProfile profile(link);
  ASSERT_TRUE(profile.WriteProfileString("Environ.", "Dir", "/new"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(zelkova::testing::ReadWholeFile(real + "/ZELKOVA.INI"),
            "; mine\r\n[Environ.]\r\nDir=/new\r\n");
  EXPECT_EQ(profile.GetProfileString("Environ.", "Dir", ""), "/new");
  EXPECT_EQ(Names(m_strDir), (std::set<std::string>{"ZELKOVA.INI", "real"}));
  EXPECT_EQ(Names(real), (std::set<std::string>{"ZELKOVA.INI"}));
  // A link that names nothing, or a directory, is written through by no one.
  std::filesystem::remove(link);
  std::filesystem::create_symlink(m_strDir + "/gone/ZELKOVA.INI", link);
  EXPECT_FALSE(profile.WriteProfileString("Environ.", "Dir", "/new"));
  std::filesystem::remove(link);
  std::filesystem::create_symlink(real, link);
  EXPECT_FALSE(profile.WriteProfileString("Environ.", "Dir", "/new"));
  EXPECT_FALSE(std::filesystem::exists(m_strDir + "/gone"));
  EXPECT_EQ(Names(real), (std::set<std::string>{"ZELKOVA.INI"}));
}

TEST_F(SettingsFaultsTest, StaleTemporaryFileIsRemovedByTheNextWrite) {
  const std::string path = m_strDir + "/ZELKOVA.INI";
  std::ofstream(path, std::ios::binary) << "[Environ.]\r\nDir=/old\r\n";
  // A killed writer's leftover, and names that only look alike.
  for (const char* name : {".ZELKOVA.INI.tmp-q8Zr2a", "ZELKOVA.INI.backup", "ZELKOVA.INI.q8Zr2a",
                           ".ZELKOVA.INI.tmp-notes"})
    std::ofstream(m_strDir + "/" + name) << "[Environ.]\r\nDir=/stale\r\n";
  CProfile profile(path);
  ASSERT_TRUE(profile.WriteProfileString("Environ.", "Dir", "/new"));
  EXPECT_EQ(Names(m_strDir), (std::set<std::string>{"ZELKOVA.INI", "ZELKOVA.INI.backup",
                                                    "ZELKOVA.INI.q8Zr2a", ".ZELKOVA.INI.tmp-notes"}));
  EXPECT_EQ(zelkova::testing::ReadWholeFile(m_strDir + "/ZELKOVA.INI.backup"),
            "[Environ.]\r\nDir=/stale\r\n");
}

TEST_F(SettingsFaultsTest, WritesLeaveNoLockOrTemporaryFile) {
  CProfile profile(m_strDir + "/cfg/ZELKOVA.INI");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(profile.WriteProfileInt("S", "k" + std::to_string(i), i));
  ASSERT_TRUE(profile.WriteProfileInt("S", "k0", 0));  // unchanged: not rewritten
  EXPECT_EQ(Names(m_strDir + "/cfg"), (std::set<std::string>{"ZELKOVA.INI"}));
}

TEST_F(SettingsFaultsTest, FileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
  // In a child that starts as every program does and then meets the limit:
  // the write fails with EFBIG instead of the signal ending the child.
  const std::string path = m_strDir + "/ZELKOVA.INI";
  std::string old = "[Environ.]\r\nDir=/old\r\n[Big]\r\n";
  for (int i = 0; i < 200; ++i) old += "k" + std::to_string(i) + "=" + std::string(30, 'v') + "\r\n";
  std::ofstream(path, std::ios::binary) << old;
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    IgnoreFileSizeSignal();
    struct rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = old.size() / 2;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = CProfile(path).WriteProfileString("Environ.", "Dir", "/new");
    ::_exit(written ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  EXPECT_EQ(zelkova::testing::ReadWholeFile(path), old);
  EXPECT_EQ(Names(m_strDir), (std::set<std::string>{"ZELKOVA.INI"}));
}

}  // namespace
}  // namespace zelkova::test
