/*
 * Checks how a directory and a file name in Shift-JIS are joined into a UTF-8 path, and that the
 * name's raw bytes serve as a second path to try when reading.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/binary_file.h"
#include "settings/temp_dir.h"

namespace zelkova {
namespace {

TEST(Paths, JoinsWithSlashAndConvertsToUtf8) {
  EXPECT_EQ(JoinPath("/data", "NEWB0.PRO"), "/data/NEWB0.PRO");
  EXPECT_EQ(JoinPath("/seiseki", "\xC9.DAS"), "/seiseki/ﾉ.DAS");           // ﾉ
  EXPECT_EQ(JoinPath("/\x94\x6E", "\x8A\xBF.DAS"), "/馬/漢.DAS");           // 馬, 漢
}

TEST(Paths, EmptyDirectoryIsTheRoot) { EXPECT_EQ(JoinPath("", "NEWA3.DAT"), "/NEWA3.DAT"); }

// ASCII is the same in both encodings, so a second candidate would only repeat the first.
TEST(Paths, AsciiPathHasOneCandidate) {
  EXPECT_EQ(ReadPathCandidates("/g1", "JAP.GRD"), std::vector<std::string>{"/g1/JAP.GRD"});
}

TEST(Paths, ShiftJisNameAlsoTriesTheRawBytes) {
  EXPECT_EQ(ReadPathCandidates("/r", "\xC9.DAS"),
            (std::vector<std::string>{"/r/ﾉ.DAS", "/r/\xC9.DAS"}));
}

TEST(Paths, FileCopiedWithARawNameOpensThroughTheSecondCandidate) {
  CTempDir dir;
  WriteBytes(dir.Path() + "/\xC9.DAS", "raw");
  std::vector<std::string> paths = ReadPathCandidates(dir.Path(), "\xC9.DAS");
  ASSERT_EQ(paths.size(), 2u);
  CBinaryFile file;
  // Only the raw-byte name was written, so the UTF-8 candidate must fail first.
  EXPECT_FALSE(file.Open(paths[0]));
  EXPECT_TRUE(file.Open(paths[1]));
  EXPECT_EQ(file.Length(), 3u);
}

}  // namespace
}  // namespace zelkova
