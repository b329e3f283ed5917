#include "database/path_def.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace zelkova {
namespace {

// A well-formed file: the prefixes are the usual labels, padded to length.
const char kGood[] =
    "SEISEKI PATH/seiseki\r\n"  // 12-character prefix
    "DAT PATHC:\\HORSE\r\n"     // 8
    "unused line\r\n"
    "TEXT PATH/txt\r\n"         // 9
    "G1 PATH/g1\r\n"            // 7
    "ignored sixth line\r\n";

// EXPECT is used because ASSERT would need a void function; after a failure the caller still gets
// whatever is in dirs.
PathDefDirs Parse(const std::string& bytes) {
  PathDefDirs dirs;
  PathDefError error;
  EXPECT_TRUE(ParsePathDef(bytes, &dirs, &error)) << PathDefMessage(error);
  return dirs;
}

// The fields are filled first so that any write made before the fault shows.
PathDefError ParseFailure(const std::string& bytes) {
  PathDefDirs dirs{"keep", "keep", "keep", "keep"};
  PathDefError error;
  EXPECT_FALSE(ParsePathDef(bytes, &dirs, &error));
  // All or nothing: no value is given on a fault.
  EXPECT_EQ(dirs.m_strSeisekiDir, "keep");
  EXPECT_EQ(dirs.m_strDataDir, "keep");
  EXPECT_EQ(dirs.m_strTxtDir, "keep");
  EXPECT_EQ(dirs.m_strG1Dir, "keep");
  EXPECT_FALSE(PathDefMessage(error).empty());
  return error;
}

TEST(PathDef, ValuesFollowTheirPrefixes) {
  PathDefDirs dirs = Parse(kGood);
  EXPECT_EQ(dirs.m_strSeisekiDir, "/seiseki");
  EXPECT_EQ(dirs.m_strDataDir, "C:\\HORSE");
  EXPECT_EQ(dirs.m_strTxtDir, "/txt");
  EXPECT_EQ(dirs.m_strG1Dir, "/g1");
}

TEST(PathDef, PrefixCharactersAreNeverExamined) {
  PathDefDirs dirs = Parse(
      "\x83\x66\x81\x5B\x83\x5E\x83\x66\x83\x42\x83\x8C/r\r\n"  // データディレ (12 bytes)
      "xxxxxxxx/d  \n"                                           // LF only, blanks kept
      "\n"
      "999999999 /t\r\n"
      "=======\x90\xAC\x90\xD1");                                // 成績, no final line end
  EXPECT_EQ(dirs.m_strSeisekiDir, "/r");
  EXPECT_EQ(dirs.m_strDataDir, "/d  ");
  EXPECT_EQ(dirs.m_strTxtDir, " /t");
  EXPECT_EQ(dirs.m_strG1Dir, "\x90\xAC\x90\xD1");
}

// A line of exactly the prefix length is valid; one character less is a short line.
TEST(PathDef, PrefixAndLineEndOnlyGivesAnEmptyValue) {
  PathDefDirs dirs = Parse("SEISEKI PATH\r\nDAT PATH\r\n\r\nTEXT PATH\r\nG1 PATH\r\n");
  EXPECT_EQ(dirs.m_strSeisekiDir, "");
  EXPECT_EQ(dirs.m_strDataDir, "");
  EXPECT_EQ(dirs.m_strTxtDir, "");
  EXPECT_EQ(dirs.m_strG1Dir, "");
  // The same at the end of the file without a line end.
  EXPECT_EQ(Parse("SEISEKI PATH\r\nDAT PATH\r\n\r\nTEXT PATH\r\nG1 PATH").m_strG1Dir, "");
}

TEST(PathDef, LastLineWithoutLineEnd) {
  std::string bytes = kGood;
  // "G1 PATH/g1" is 10 characters, so the cut falls just before its line end.
  bytes = bytes.substr(0, bytes.find("G1 PATH/g1") + 10);
  EXPECT_EQ(Parse(bytes).m_strG1Dir, "/g1");
}

TEST(PathDef, FewerThanFiveLines) {
  std::string bytes = kGood;
  bytes = bytes.substr(0, bytes.find("G1 PATH"));  // ends after line 4's line end
  EXPECT_EQ(ParseFailure(bytes).m_nFault, PathDefFault::kTooFewLines);
  EXPECT_EQ(ParseFailure("").m_nFault, PathDefFault::kTooFewLines);
}

struct ShortLineCase {
  const char* name;
  std::string bytes;
  int line;
};

class PathDefShortLine : public ::testing::TestWithParam<ShortLineCase> {};

TEST_P(PathDefShortLine, IsRefusedWithItsLineNumber) {
  PathDefError error = ParseFailure(GetParam().bytes);
  EXPECT_EQ(error.m_nFault, PathDefFault::kShortLine);
  EXPECT_EQ(error.m_nLine, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PathDefShortLine,
    ::testing::Values(
        ShortLineCase{"Line1", "SEISEKI PAT\r\nDAT PATH/d\r\n\r\nTEXT PATH/t\r\nG1 PATH/g\r\n", 1},
        ShortLineCase{"Line2", "SEISEKI PATH/r\r\nDAT PAT\r\n\r\nTEXT PATH/t\r\nG1 PATH/g\r\n", 2},
        ShortLineCase{"Line4", "SEISEKI PATH/r\r\nDAT PATH/d\r\n\r\nTEXT\r\nG1 PATH/g\r\n", 4},
        ShortLineCase{"Line5AtEnd", "SEISEKI PATH/r\r\nDAT PATH/d\r\n\r\nTEXT PATH/t\r\nG1", 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathDef, OverLongLineContinuesAsTheNextLine) {
  // Line 1 holds 79 characters and its line end: one read takes the 79, the
  // next read takes the line end alone, which is too short for line 2.
  std::string first = "SEISEKI PATH" + std::string(79 - 12, 'a');
  EXPECT_EQ(ParseFailure(first + "\r\nDAT PATH/d\r\n\r\nTEXT PATH/t\r\nG1 PATH/g\r\n").m_nLine, 2);

  // 78 characters and CR LF read as one line of 79.
  std::string fits = "SEISEKI PATH" + std::string(78 - 12, 'b');
  // CR LF counts as one character, so 78 + 1 still fits, and 78 - 12 leaves 66.
  EXPECT_EQ(Parse(fits + "\r\nDAT PATH/d\r\n\r\nTEXT PATH/t\r\nG1 PATH/g\r\n").m_strSeisekiDir,
            std::string(66, 'b'));

  // The tail of a long line 1 becomes line 2 and gives the data directory.
  PathDefDirs dirs = Parse(first + "DAT PATH/tail\r\n\r\nTEXT PATH/t\r\nG1 PATH/g\r\nrest\r\n");
  EXPECT_EQ(dirs.m_strSeisekiDir, std::string(67, 'a'));
  EXPECT_EQ(dirs.m_strDataDir, "/tail");
  EXPECT_EQ(dirs.m_strTxtDir, "/t");
  EXPECT_EQ(dirs.m_strG1Dir, "/g");
}

TEST(PathDef, NulByteIsRefused) {
  std::string bytes = kGood;
  bytes[bytes.find("HORSE")] = '\0';
  PathDefError error = ParseFailure(bytes);
  EXPECT_EQ(error.m_nFault, PathDefFault::kNulByte);
  EXPECT_EQ(error.m_nLine, 2);
  // A NUL after the fifth line is never read.
  EXPECT_EQ(Parse(std::string(kGood) + std::string("\0", 1)).m_strG1Dir, "/g1");
}

TEST(PathDef, CtrlZEndsTheFile) {
  std::string bytes = kGood;
  EXPECT_EQ(Parse(bytes.substr(0, bytes.find("\r\nignored")) + "\x1A").m_strG1Dir, "/g1");
  // What follows 0x1A is not read, so the fourth line is missing although its text is there.
  EXPECT_EQ(ParseFailure(bytes.substr(0, bytes.find("TEXT")) + "\x1A" + "TEXT PATH/t\r\n")
                .m_nFault,
            PathDefFault::kTooFewLines);
}

class PathDefFileTest : public ::testing::Test {
 protected:
  // mkdtemp writes the final name over the X's, so it needs a writable buffer; the name is kept
  // once the call has succeeded.
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "zelkova_pathdef_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    m_strDir = tmpl;
  }
  // rmdir removes only an empty directory, so the file has to go first.
  void TearDown() override {
    ::unlink((m_strDir + "/PATH.DEF").c_str());
    ::rmdir(m_strDir.c_str());
  }
  std::string m_strDir;
};

TEST_F(PathDefFileTest, ReadsTheFile) {
  std::string path = m_strDir + "/PATH.DEF";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(kGood, f);
  std::fclose(f);
  PathDefDirs dirs;
  PathDefError error;
  ASSERT_TRUE(ReadPathDef(path, &dirs, &error));
  EXPECT_EQ(dirs.m_strDataDir, "C:\\HORSE");
  EXPECT_EQ(error.m_nFault, PathDefFault::kNone);
}

TEST_F(PathDefFileTest, MissingFileOrDirectoryCannotBeOpened) {
  PathDefDirs dirs;
  PathDefError error;
  EXPECT_FALSE(ReadPathDef(m_strDir + "/PATH.DEF", &dirs, &error));
  EXPECT_EQ(error.m_nFault, PathDefFault::kOpen);
  // The path exists but is a directory; it must give the same fault as a missing file.
  EXPECT_FALSE(ReadPathDef(m_strDir, &dirs, &error));
  EXPECT_EQ(error.m_nFault, PathDefFault::kOpen);
  // PATH.DEF を開けません
  EXPECT_EQ(PathDefMessage(error), "PATH.DEF \x82\xF0\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1");
}

// /dev/zero has no end, and a FIFO can block its reader. The alarm ends the whole test program
// after 30 seconds if the call hangs, and alarm(0) cancels it.
TEST_F(PathDefFileTest, FifoOrDeviceIsRefusedAsAMissingFileIs) {
  const std::string fifo = m_strDir + "/PATH.DEF";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // no writer: an open that waited would hang
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    PathDefDirs dirs;
    dirs.m_strDataDir = "kept";
    PathDefError error;
    ::alarm(30);
    EXPECT_FALSE(ReadPathDef(path, &dirs, &error)) << path;
    ::alarm(0);
    EXPECT_EQ(error.m_nFault, PathDefFault::kOpen) << path;
    EXPECT_EQ(dirs.m_strDataDir, "kept");
  }
}

TEST(PathDef, MessagesNameTheLine) {
  // PATH.DEF の 4 行目が短すぎます
  EXPECT_EQ(PathDefMessage({PathDefFault::kShortLine, 4}),
            "PATH.DEF \x82\xCC 4 \x8D\x73\x96\xDA\x82\xAA\x92\x5A\x82\xB7\x82\xAC\x82\xDC\x82\xB7");
  // A default error carries no fault and gives no text.
  EXPECT_EQ(PathDefMessage({}), "");
}

}  // namespace
}  // namespace zelkova
