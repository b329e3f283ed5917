// The start-up's settings write stopped at any moment: a child process
// runs what the viewer's start-up runs (ReadFontFaces on a settings file
// without the font keys) and is killed with SIGKILL after delays that
// sweep the whole write. The file is then whole, the old one or the new one
// with both keys, and nothing else stands beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/atomic_file.h"
#include "settings/font_faces.h"
#include "settings/profile.h"
#include "settings/temp_dir.h"

namespace zelkova {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kOld = "; mine\r\n[Environ.]\r\nDir=/data\r\n[Window Info.]\r\nCode=1\r\n";
const std::string kNew =
    "; mine\r\n[Environ.]\r\nDir=/data\r\nEngFont=Arial\r\n"
    "JpnFont=\x82\x6C\x82\x72 \x96\xBE\x92\xA9\r\n[Window Info.]\r\nCode=1\r\n";

std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// Starts the write in a child; kills it `delay` after the fork unless
// `delay` is negative. True when the child was killed before it ended.
bool RunStart(const std::string& path, Clock::duration delay) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    CProfile profile(path);
    ReadFontFaces(profile);
    ::_exit(0);
  }
  if (pid < 0) return false;
  if (delay >= Clock::duration::zero()) {
    // A busy wait: a sleep would not wake within the few microseconds
    // the write lasts.
    const Clock::time_point until = Clock::now() + delay;
    while (Clock::now() < until) {
    }
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status);
}

TEST(StartupKillTest, KilledAtAnyMomentLeavesTheOldOrTheNewFileAndNothingElse) {
  CTempDir dir;
  const std::string path = dir.Path() + "/ZELKOVA.INI";
  // How long a whole start takes here, fork included.
  Clock::duration whole{};
  for (int k = 0; k < 5; ++k) {
    WriteBytes(path, kOld);
    const Clock::time_point start = Clock::now();
    RunStart(path, Clock::duration(-1));
    whole = std::max(whole, Clock::now() - start);
    ASSERT_EQ(ReadBytes(path), kNew);
  }
  int oldSeen = 0, newSeen = 0, killed = 0;
  constexpr int kTrials = 300;
  for (int trial = 0; trial < kTrials; ++trial) {
    WriteBytes(path, kOld);
    // From at once to a fifth past the longest whole start.
    const auto delay = whole * trial * 6 / (5 * kTrials);
    if (RunStart(path, delay)) ++killed;
    // A helper of the write outlives its killed writer for a moment; the
    // lock tells when it is done.
    { const CDirectoryLock wait(dir.Path()); }
    const std::string bytes = ReadBytes(path);
    ASSERT_TRUE(bytes == kOld || bytes == kNew) << "trial " << trial << ": " << bytes;
    (bytes == kOld ? oldSeen : newSeen)++;
    ASSERT_EQ(Names(dir.Path()), std::set<std::string>{"ZELKOVA.INI"}) << "trial " << trial;
  }
  // The sweep killed starts before their write and let others finish it.
  EXPECT_GT(oldSeen, 0);
  EXPECT_GT(newSeen, 0);
  EXPECT_GT(killed, 0);
}

TEST(StartupKillTest, KeysPresentAreReadAndNothingIsWritten) {
  CTempDir dir;
  const std::string path = dir.Path() + "/ZELKOVA.INI";
  const std::string mine = "[Environ.]\r\nEngFont=Liberation Sans\r\nJpnFont=IPAMincho\r\n";
  WriteBytes(path, mine);
  CProfile profile(path);
  const FontFaces faces = ReadFontFaces(profile);
  EXPECT_EQ(faces.m_strEngFont, "Liberation Sans");
  EXPECT_EQ(faces.m_strJpnFont, "IPAMincho");
  EXPECT_EQ(ReadBytes(path), mine);
  // One empty key: only its default is written.
  WriteBytes(path, "[Environ.]\r\nEngFont=\r\nJpnFont=IPAMincho\r\n");
  EXPECT_EQ(ReadFontFaces(profile).m_strEngFont, "Arial");
  EXPECT_EQ(ReadBytes(path), "[Environ.]\r\nEngFont=Arial\r\nJpnFont=IPAMincho\r\n");
}

TEST(StartupKillTest, SeveralKeysAreWrittenAllOrNone) {
  CTempDir dir;
  const std::string path = dir.Path() + "/ZELKOVA.INI";
  WriteBytes(path, kOld);
  CProfile profile(path);
  // A value no settings file can hold (a line break) stops the whole write.
  EXPECT_FALSE(profile.WriteProfileStrings(
      {{"Environ.", "EngFont", "Arial"}, {"Environ.", "JpnFont", "a\r\nb"}}));
  EXPECT_EQ(ReadBytes(path), kOld);
  EXPECT_TRUE(profile.WriteProfileStrings(
      {{"Environ.", "EngFont", "Arial"}, {"New", "Key", "1"}}));
  EXPECT_EQ(profile.GetProfileString("Environ.", "EngFont", ""), "Arial");
  EXPECT_EQ(profile.GetProfileString("New", "Key", ""), "1");
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"ZELKOVA.INI"});
}

}  // namespace
}  // namespace zelkova
