// Whole-file reads of outside files, atomic replacement, the temporary
// names and the lock file.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "settings/temp_dir.h"

namespace zelkova {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary directory of its own with helpers to write, read and list files
// there. The listing lets a test state exactly what is left, so a forgotten temporary or lock file
// shows up as an extra name.
class AtomicFileTest : public ::testing::Test {
 protected:
  std::string At(const std::string& name) const { return m_dir + "/" + name; }
  // The stream is a temporary object, so the file is flushed and closed by the end of the
  // statement and the code under test sees all the bytes.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(At(name), std::ios::binary) << bytes;
  }
  // Uses EXPECT, because ASSERT can't be used in a function that returns a value. After a failed
  // read the caller still gets a string.
  std::string Get(const std::string& name) const {
    std::string bytes;
    mode_t mode = 0;
    EXPECT_EQ(ReadWholeFile(At(name), 1 << 20, &bytes, &mode), FileRead::kOk) << name;
    return bytes;
  }
  // A set, so that comparisons don't depend on the order in which the directory lists its entries.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir)) names.insert(entry.path().filename());
    return names;
  }

  // Must stay before m_dir, which is initialised from it: members are built in the order they are
  // declared.
  CTempDir m_temp;
  const std::string m_dir = m_temp.Path();
};

TEST_F(AtomicFileTest, ReadsOnlyARegularFileAndNeverWaits) {
  Put("plain", "abc");
  // One byte more than the limit of 99 used below.
  Put("big", std::string(100, 'x'));
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);  // no writer: an open would wait
  fs::create_directory(At("dir"));
  fs::create_symlink(At("plain"), At("link"));
  struct Case {
    std::string path;
    FileRead result;
    std::string bytes;
  };
  const Case cases[] = {
      {At("plain"), FileRead::kOk, "abc"},
      {At("link"), FileRead::kOk, "abc"},
      {At("missing"), FileRead::kMissing, ""},
      {At("plain/below"), FileRead::kMissing, ""},
      {At("fifo"), FileRead::kNotRegular, ""},
      {At("dir"), FileRead::kNotRegular, ""},
      {"/dev/zero", FileRead::kNotRegular, ""},
      {At("big"), FileRead::kTooLarge, ""},
  };
  for (const Case& c : cases) {
    // Starts with old content to show that a failed read empties the string.
    std::string bytes = "stale";
    mode_t mode = 0;
    EXPECT_EQ(ReadWholeFile(c.path, 99, &bytes, &mode), c.result) << c.path;
    EXPECT_EQ(bytes, c.bytes) << c.path;
    // The probe is given no size limit, so it can't be expected to report this result.
    if (c.result == FileRead::kTooLarge) continue;
    const FileRead probed = ProbeFile(c.path);
    EXPECT_EQ(probed, c.result) << c.path;
  }
}

TEST_F(AtomicFileTest, ReplaceTargetFollowsOnlyASymlinkToARegularFile) {
  Put("plain", "abc");
  fs::create_directory(At("dir"));
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  fs::create_symlink(At("plain"), At("link"));
  fs::create_symlink("plain", At("relative"));
  fs::create_symlink(At("link"), At("link2"));
  fs::create_symlink(At("gone"), At("dangling"));
  fs::create_symlink(At("dir"), At("dirlink"));
  // Links are resolved to the canonical path, which can differ from At("plain") if the temporary
  // directory is itself reached through a link.
  const std::string real = fs::canonical(At("plain"));
  struct Case {
    std::string name;
    bool ok;
    std::string target;
  };
  // A plain name, existing or new, comes back as given, while a chain of links leads to the real
  // file. A missing name is accepted but a link to a missing file is not.
  const Case cases[] = {
      {"plain", true, At("plain")}, {"new", true, At("new")},  {"link", true, real},
      {"relative", true, real},     {"link2", true, real},     {"dangling", false, ""},
      {"dir", false, ""},           {"dirlink", false, ""},    {"fifo", false, ""},
  };
  for (const Case& c : cases) {
    std::string target = "unset";
    EXPECT_EQ(ResolveReplaceTarget(At(c.name), &target), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(target, c.target) << c.name;
    }
  }
}

TEST_F(AtomicFileTest, ReplacementLeavesOnlyTheNewFileWithItsMode) {
  Put("f", "old");
  ASSERT_TRUE(ReplaceFileAtomically(At("f"), "new bytes", 0600, ".f.tmp-"));
  EXPECT_EQ(Get("f"), "new bytes");
  struct stat st;
  ASSERT_EQ(::stat(At("f").c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Names(), (std::set<std::string>{"f"}));
  // Into a directory that is gone: fails, nothing made.
  EXPECT_FALSE(ReplaceFileAtomically(At("no/f"), "x", 0644, ".f.tmp-"));
  EXPECT_EQ(Names(), (std::set<std::string>{"f"}));
}

TEST_F(AtomicFileTest, RemovesOnlyTemporaryNames) {
  // The prefix must be followed by exactly six characters: the first two names go, while the ones
  // with three or seven stay, as do those with another prefix.
  for (const char* name : {".f.tmp-abcdef", ".f.tmp-ZZ9zz9", "f", "f.backup", ".f.tmp-abc",
                           ".f.tmp-abcdefg", "f.tmp-abcdef", "f.abcdef", ".g.tmp-abcdef"})
    Put(name, "x");
  // "direct" has six letters, so the name fits the pattern and the entry is spared for its type
  // alone.
  fs::create_directory(At(".f.tmp-direct"));  // a directory is never removed
  RemoveTempFiles(m_dir, ".f.tmp-");
  EXPECT_EQ(Names(), (std::set<std::string>{"f", "f.backup", ".f.tmp-abc", ".f.tmp-abcdefg",
                                            "f.tmp-abcdef", "f.abcdef", ".g.tmp-abcdef",
                                            ".f.tmp-direct"}));
}

TEST_F(AtomicFileTest, LockFileIsGoneAfterRelease) {
  {
    // Held until the end of the inner block, where the destructor releases the lock and removes
    // its file.
    CFileLock lock(At("f.lock"));
    ASSERT_TRUE(lock.Locked());
    EXPECT_TRUE(fs::exists(At("f.lock")));
  }
  EXPECT_FALSE(fs::exists(At("f.lock")));
  // A symlink at the lock's name is refused, and nothing is made where it points.
  fs::create_symlink(At("elsewhere"), At("f.lock"));
  EXPECT_FALSE(CFileLock(At("f.lock")).Locked());
  EXPECT_FALSE(fs::exists(At("elsewhere")));
}

TEST_F(AtomicFileTest, LockExcludesOtherHoldersWhileFilesComeAndGo) {
  // Each child appends to a counter under the lock with a read, a pause and
  // a write: two holders at once would lose an increment.
  Put("count", "0");
  constexpr int kChildren = 4;
  constexpr int kRounds = 50;
  std::vector<pid_t> children;
  for (int c = 0; c < kChildren; ++c) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int i = 0; i < kRounds; ++i) {
        // Taken afresh in each round, so the lock file keeps appearing and vanishing while others
        // wait for it. A waiter that ended up holding a removed file would let two processes in at
        // once.
        CFileLock lock(At("count.lock"));
        // _exit leaves the child without running the test framework's cleanup or the destructors
        // of objects copied from the parent, such as the shared temporary directory.
        if (!lock.Locked()) ::_exit(1);
        std::string bytes;
        mode_t mode = 0;
        if (ReadWholeFile(At("count"), 64, &bytes, &mode) != FileRead::kOk) ::_exit(1);
        const int n = std::stoi(bytes);
        ::usleep(100);
        // Replaces the counter while the lock is still held; the lock goes at the end of the
        // round.
        if (!ReplaceFileAtomically(At("count"), std::to_string(n + 1), 0644, ".count.tmp-"))
          ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  // All children must have ended before the counter and the directory are read.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // 4 children times 50 rounds makes 200; a lost increment would leave less.
  EXPECT_EQ(Get("count"), std::to_string(kChildren * kRounds));
  EXPECT_EQ(Names(), (std::set<std::string>{"count"}));
}

TEST(PathPartsTest, DirectoryAndBaseName) {
  struct Case {
    const char* path;
    const char* dir;
    const char* base;
  };
  // A file in the root keeps "/" as its directory, and a bare name gives "." so that the result
  // can still be used as a path.
  const Case cases[] = {{"/a/b/f.ini", "/a/b", "f.ini"},
                        {"/f.ini", "/", "f.ini"},
                        {"f.ini", ".", "f.ini"},
                        {"a/f", "a", "f"}};
  for (const Case& c : cases) {
    EXPECT_EQ(DirectoryOf(c.path), c.dir) << c.path;
    EXPECT_EQ(BaseNameOf(c.path), c.base) << c.path;
  }
}

}  // namespace
}  // namespace zelkova
