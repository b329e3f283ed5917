/*
 * Checks CProfile against the exact bytes of the settings file: tests put raw bytes in place, read
 * or write through a profile, then compare the value returned or the whole file. Reads fall back
 * to the caller's default, and a write changes or adds one line and leaves the others alone. The
 * last two tests fork child processes to show that a killed writer leaves a whole file and that
 * two concurrent writers do not lose each other's keys.
 */
#include "settings/profile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "settings/temp_dir.h"

namespace zelkova {
namespace {

// Put and Get go round the profile and handle raw bytes, so a mistake in its parsing or writing
// cannot hide itself.
class ProfileTest : public ::testing::Test {
 protected:
  std::string Path() const { return m_dir.Path() + "/ZELKOVA.INI"; }
  void Put(const std::string& bytes) const { WriteBytes(Path(), bytes); }
  std::string Get() const { return ReadBytes(Path()); }

  CTempDir m_dir;
};

TEST_F(ProfileTest, MissingFileGivesDefaultAndCreatesNothing) {
  CProfile profile(Path());
  EXPECT_EQ(profile.GetProfileString("Environ.", "Dir", "def"), "def");
  EXPECT_EQ(profile.GetProfileInt("Environ.", "DataMode", 2), 2);
  struct stat st;
  // A read alone must not create the file.
  EXPECT_NE(::stat(Path().c_str(), &st), 0);
}

TEST_F(ProfileTest, MissingSectionOrKeyGivesDefault) {
  Put("[Environ.]\r\nDir=/data\r\n");
  CProfile profile(Path());
  EXPECT_EQ(profile.GetProfileString("Window Info.", "Dir", "x"), "x");
  EXPECT_EQ(profile.GetProfileString("Environ.", "TxtDir", "y"), "y");
  EXPECT_EQ(profile.GetProfileInt("Environ.", "Append", -3), -3);
  EXPECT_EQ(profile.GetProfileString("Environ.", "Dir", "z"), "/data");
}

TEST_F(ProfileTest, NamesCompareCaseInsensitively) {
  Put("[ENVIRON.]\r\ndir = /data \r\n");
  CProfile profile(Path());
  EXPECT_EQ(profile.GetProfileString("Environ.", "Dir", ""), "/data");
  ASSERT_TRUE(profile.WriteProfileString("environ.", "DIR", "/other"));
  // The existing line is replaced, spelled as it was; nothing is added.
  EXPECT_EQ(Get(), "[ENVIRON.]\r\ndir=/other\r\n");
}

TEST_F(ProfileTest, ValuesAndDefaultsAreCutTo259Bytes) {
  // The limit holds for stored values and defaults alike: 300 bytes and 260 bytes both come back
  // as 259.
  const std::string longValue(300, 'a');
  Put("[Environ.]\r\nDir=" + longValue + "\r\n");
  CProfile profile(Path());
  EXPECT_EQ(profile.GetProfileString("Environ.", "Dir", ""), std::string(259, 'a'));
  EXPECT_EQ(profile.GetProfileString("Environ.", "G1Dir", std::string(260, 'b')),
            std::string(259, 'b'));
  EXPECT_EQ(profile.GetProfileString("Environ.", "Dir", "").size(), 259u);
}

TEST_F(ProfileTest, ShiftJisValuesRoundTripAsBytes) {
  CProfile profile(Path());
  // Some second bytes are ASCII letters and a blank stands in the middle; the value must come back
  // without conversion or splitting.
  const std::string font = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";  // ＭＳ 明朝
  ASSERT_TRUE(profile.WriteProfileString("Environ.", "JpnFont", font));
  EXPECT_EQ(profile.GetProfileString("Environ.", "JpnFont", ""), font);
}

struct IntCase {
  const char* stored;
  int expected;
};

class ProfileIntTest : public ProfileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileIntTest, ReadsLikeWindows) {
  Put(std::string("[S]\r\nn=") + GetParam().stored + "\r\n");
  // The default 99 is none of the expected results, so text without a number is seen to give 0 and
  // not the default, because the key exists.
  EXPECT_EQ(CProfile(Path()).GetProfileInt("S", "n", 99), GetParam().expected);
}

// The result is the low 16 bits taken as signed: 70000 - 65536 = 4464, 65535 becomes -1 and -32769
// becomes 32767. Reading stops at the first character that is no digit, and a blank after the sign
// leaves no number. The last value is one below a multiple of 65536, hence -1.
INSTANTIATE_TEST_SUITE_P(Values, ProfileIntTest,
                         ::testing::Values(IntCase{"12", 12}, IntCase{"  -7", -7},
                                           IntCase{"+5", 5}, IntCase{"12abc", 12},
                                           IntCase{"abc", 0}, IntCase{"", 0},
                                           IntCase{"- 3", 0}, IntCase{"32767", 32767},
                                           IntCase{"32768", -32768}, IntCase{"65535", -1},
                                           IntCase{"70000", 4464}, IntCase{"-32769", 32767},
                                           IntCase{"99999999999999999999", -1}));

TEST_F(ProfileTest, WriteIntUsesDecimal) {
  CProfile profile(Path());
  ASSERT_TRUE(profile.WriteProfileInt("Window Info.", "mode", -12));
  EXPECT_EQ(Get(), "[Window Info.]\r\nmode=-12\r\n");
  EXPECT_EQ(profile.GetProfileInt("Window Info.", "mode", 1), -12);
}

// Comments, unknown keys, blank lines, both line ends and a last line
// without a line end: a write changes one line and keeps all others.
const char kMixed[] =
    "; settings\r\n"
    "[Environ.]\n"
    "Dir=/old\r\n"
    "Unknown = kept  \n"
    "\r\n"
    "; about the window\n"
    "[Window Info.]\r\n"
    "mode=3";

TEST_F(ProfileTest, ReplacingAKeyKeepsEveryOtherLine) {
  Put(kMixed);
  ASSERT_TRUE(CProfile(Path()).WriteProfileString("Environ.", "Dir", "/new"));
  std::string expected = kMixed;
  // 8 is the length of "Dir=/old"; the line end after it stays in place.
  expected.replace(expected.find("Dir=/old"), 8, "Dir=/new");
  EXPECT_EQ(Get(), expected);
}

TEST_F(ProfileTest, NewKeyGoesAfterTheLastKeyOfItsSection) {
  Put(kMixed);
  ASSERT_TRUE(CProfile(Path()).WriteProfileString("Environ.", "TxtDir", ""));
  std::string expected = kMixed;
  // The new line lands after "Unknown = kept" and before the blank line and the comment, and ends
  // in CR LF although the line above it ends in LF alone.
  expected.insert(expected.find("\r\n; about"), "TxtDir=\r\n");
  EXPECT_EQ(Get(), expected);
  // An empty stored value is returned as empty; the default is for an absent key.
  EXPECT_EQ(CProfile(Path()).GetProfileString("Environ.", "TxtDir", "d"), "");
}

TEST_F(ProfileTest, NewKeyAfterAnUnterminatedLastLine) {
  Put(kMixed);
  ASSERT_TRUE(CProfile(Path()).WriteProfileInt("Window Info.", "flag", 0));
  // "mode=3" has no line end, so it gets one first; otherwise the new key would run on into its
  // value.
  EXPECT_EQ(Get(), std::string(kMixed) + "\r\nflag=0\r\n");
}

TEST_F(ProfileTest, NewSectionIsAppended) {
  Put("[A]\nx=1\n");
  ASSERT_TRUE(CProfile(Path()).WriteProfileString("B", "y", "2"));
  // The old lines keep their LF ends; only the added ones use CR LF.
  EXPECT_EQ(Get(), "[A]\nx=1\n[B]\r\ny=2\r\n");
}

TEST_F(ProfileTest, FirstWriteCreatesTheDirectories) {
  std::string path = m_dir.Path() + "/a/b/zelkova/ZELKOVA.INI";
  CProfile profile(path);
  ASSERT_TRUE(profile.WriteProfileString("Environ.", "Dir", "/d"));
  EXPECT_EQ(ReadBytes(path), "[Environ.]\r\nDir=/d\r\n");
}

// A line break in a value would start a new line, even a second Dir key; "a=b" would read back as
// key a, and "]" would close the header early. Each refusal must leave the file untouched.
TEST_F(ProfileTest, RefusesWhatCouldNotBeReadBack) {
  Put(kMixed);
  CProfile profile(Path());
  EXPECT_FALSE(profile.WriteProfileString("Environ.", "Dir", "a\r\nb"));
  EXPECT_FALSE(profile.WriteProfileString("Environ.", "Dir", "a\nDir=b"));
  EXPECT_FALSE(profile.WriteProfileString("Environ.", "Dir", std::string("a\0b", 3)));
  EXPECT_FALSE(profile.WriteProfileString("Environ.", "a=b", "c"));
  EXPECT_FALSE(profile.WriteProfileString("a]b", "k", "c"));
  EXPECT_FALSE(profile.WriteProfileString("Environ.", "", "c"));
  EXPECT_EQ(Get(), kMixed);
}

TEST_F(ProfileTest, GarbageNeverCrashes) {
  std::string garbage = "[Environ.]\r\nDir=a";
  // The length is given because the string starts with a NUL, which would otherwise end it at
  // once.
  garbage += std::string("\0b", 2);
  garbage += "\r\n[\r\n]]]=\r\n=\r\n" + std::string(1 << 20, '\xFF') + "\r\n\r\r\r";
  for (int i = 0; i < 256; ++i) garbage += static_cast<char>(i);
  garbage += "\r\n";
  Put(garbage);
  CProfile profile(Path());
  // A NUL ends the value, as a C string would.
  EXPECT_EQ(profile.GetProfileString("Environ.", "Dir", ""), "a");
  // Empty names match nothing, although the garbage holds a line with nothing before its equals
  // sign.
  EXPECT_EQ(profile.GetProfileString("", "", "d"), "d");
  ASSERT_TRUE(profile.WriteProfileString("Environ.", "G1Dir", "/g"));
  EXPECT_EQ(profile.GetProfileString("Environ.", "G1Dir", ""), "/g");
  std::string after = Get();
  // The exact growth shows that the write dropped or altered the length of no other line, however
  // odd.
  EXPECT_EQ(after.size(), garbage.size() + 10);  // "G1Dir=/g\r\n"
}

TEST_F(ProfileTest, UnreadableFileIsNeverReplaced) {
  // A directory at that path exists but cannot be read as a file, even by a user whom file
  // permissions would not stop. The write must fail, not take it for a missing file and start
  // afresh.
  ASSERT_EQ(::mkdir(Path().c_str(), 0755), 0);  // a directory where the file should be
  CProfile profile(Path());
  EXPECT_EQ(profile.GetProfileString("Environ.", "Dir", "d"), "d");
  EXPECT_FALSE(profile.WriteProfileString("Environ.", "Dir", "/x"));
}

// The environment belongs to the whole process, so both variables are saved before each test and
// put back after it.
class DefaultPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Save("XDG_CONFIG_HOME", &m_xdg, &m_hadXdg);
    Save("HOME", &m_home, &m_hadHome);
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", m_xdg, m_hadXdg);
    Restore("HOME", m_home, m_hadHome);
  }

 private:
  // The flag is separate from the value because a variable set to nothing and one not set are
  // different states to restore.
  static void Save(const char* name, std::string* value, bool* had) {
    const char* v = std::getenv(name);
    *had = v != nullptr;
    // The text is copied, as a later setenv may invalidate the pointer from getenv.
    if (v) *value = v;
  }
  static void Restore(const char* name, const std::string& value, bool had) {
    if (had) {
      ::setenv(name, value.c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::string m_xdg, m_home;
  bool m_hadXdg = false, m_hadHome = false;
};

TEST_F(DefaultPathTest, UsesXdgConfigHome) {
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(DefaultProfilePath(), "/tmp/cfg/zelkova/ZELKOVA.INI");
}

TEST_F(DefaultPathTest, FallsBackToHomeConfig) {
  ::setenv("HOME", "/home/u", 1);
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultProfilePath(), "/home/u/.config/zelkova/ZELKOVA.INI");
  ::setenv("XDG_CONFIG_HOME", "", 1);
  // An empty XDG_CONFIG_HOME counts as not set.
  EXPECT_EQ(DefaultProfilePath(), "/home/u/.config/zelkova/ZELKOVA.INI");
}

// --- Two processes -------------------------------------------------------

// A file of about 200 KB makes each rewrite long enough to be interrupted.
std::string BigFile() {
  std::string s = "; kept\r\n[Big]\r\n";
  for (int i = 0; i < 4000; ++i) s += "key" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
  // The open section comes last so that the counter line the caller appends belongs to it.
  return s + "[S]\r\n";
}

TEST_F(ProfileTest, KilledWriterLeavesOldOrNewFileWhole) {
  const std::string base = BigFile();
  Put(base + "counter=start\r\n");
  for (int round = 0; round < 8; ++round) {
    // The child sends one byte after each finished write, which lets the parent count writes
    // without guessing at times.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      CProfile profile(Path());
      // The loop has no end of its own: the child stops by the kill or when the pipe fails.
      for (long i = 0;; ++i) {
        profile.WriteProfileString("S", "counter", std::to_string(i));
        char c = 'w';
        // _exit skips the destructors and exit handlers the child inherited from the test.
        if (::write(fds[1], &c, 1) != 1) ::_exit(1);
      }
    }
    ::close(fds[1]);
    // Let the child finish a few writes (a different number each round), then
    // kill it wherever it is in the next one.
    char c;
    // This waits for 1, 4, 7 and 10 writes in rounds 0 to 3, and the same again in rounds 4 to 7.
    for (int i = 0; i <= round % 4 * 3; ++i) ASSERT_EQ(::read(fds[0], &c, 1), 1);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status));

    // A write the kill interrupted is put in place by its helper, which
    // holds the writers' lock until it has done so: read once it is free.
    std::string after;
    {
      // The block releases the lock before the profile is used again below.
      CDirectoryLock settled(m_dir.Path());
      ASSERT_TRUE(settled.Locked());
      after = Get();
    }
    // A file cut short must stop the test here, since substr throws when its start lies past the
    // end.
    ASSERT_EQ(after.compare(0, base.size(), base), 0) << "round " << round;
    std::string tail = after.substr(base.size());
    std::string value = CProfile(Path()).GetProfileString("S", "counter", "");
    // The tail must be exactly one whole line, so neither a partial value nor leftovers of an
    // older one pass.
    EXPECT_EQ(tail, "counter=" + value + "\r\n");
    EXPECT_FALSE(value.empty());
  }
}

// Both writers rewrite the same file, so a key would vanish if one read it before the other's
// write and replaced it afterwards.
TEST_F(ProfileTest, TwoWritersLoseNoKeys) {
  Put("[Keep]\r\nme=1\r\n");
  constexpr int kKeys = 100;
  std::vector<pid_t> children;
  for (char who : {'A', 'B'}) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      CProfile profile(Path());
      bool ok = true;
      for (int i = 0; i < kKeys; ++i) {
        // The write stands before "&& ok" so that it still runs after an earlier one has failed.
        ok = profile.WriteProfileInt("S", std::string(1, who) + std::to_string(i), i) && ok;
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  // Both children must have ended before the file is checked.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  CProfile profile(Path());
  EXPECT_EQ(profile.GetProfileInt("Keep", "me", 0), 1);
  for (char who : {'A', 'B'}) {
    for (int i = 0; i < kKeys; ++i) {
      // The default -1 is never written, so a lost key cannot pass for a stored number.
      EXPECT_EQ(profile.GetProfileInt("S", std::string(1, who) + std::to_string(i), -1), i);
    }
  }
}

}  // namespace
}  // namespace zelkova
