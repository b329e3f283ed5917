/*
 * Writes small CSV source trees into a temporary directory and checks what ReadSources,
 * WriteDatabaseSet and the database tool make of them. PutGood lays down a full tree, and a test
 * then replaces single files with Put to get its case. Good input is followed through to the bytes
 * of the written files; bad input is checked by the place and wording in the error text, or by the
 * tool's exit status.
 */
#include "dbbuild/sources.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "db_reader.h"

namespace zelkova::build {
namespace {

namespace fs = std::filesystem;
using testing::CBuiltFiles;
using testing::ReadWholeFile;

// Sources go under src and output into directories beside it, so TearDown removes both at once.
class SourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "sources-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    m_dir = tmpl;
    fs::create_directories(m_dir + "/src/g1");
  }
  void TearDown() override { fs::remove_all(m_dir); }
  void Put(const std::string& file, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before ReadSources runs. A second Put to the same file replaces it.
    std::ofstream(m_dir + "/src/" + file, std::ios::binary) << text;
  }
  // The good sources every test starts from.
  void PutGood() {
    // The rows mix accepted spellings: a category as a word or a digit, CRLF and LF endings, and a
    // half-width dam whose own row is in full width.
    Put("horses.csv",
        "category,name,year,sire,dam\n"
        "# comment lines and empty lines are skipped\n"
        "\n"
        "stallion,Sunday Silence,1986,,\r\n"
        "1,ウインドインハーヘア,1991,Alzao,\n"
        "2,ディープインパクト,2002,sunday silence,ｳｲﾝﾄﾞｲﾝﾊｰﾍｱ\n"
        "現役馬,金色の風,2020,ディープインパクト,未登録\n");
    Put("g1/JAP.csv", "日本ダービー,東京2400T,1,DBY\n有馬記念/グランプリ,中山2500T,1,A,B\n");
    Put("g1/USA.csv", "Kentucky Derby,2000,1,KD\n");
    // The comma in J:A,B:1 makes ReadSources refuse this file, so a test that needs the tree to
    // load must replace races.csv after PutGood.
    Put("races.csv", "name,starts,wins,ages,graded\n"
                     "ディープインパクト,14,12,3/3 7/5 4/4,J:DBY:1 J:A,B:1\n"
                     "sunday silence,14,9,,U:KD:1\n");
  }
  std::string m_dir;
};

TEST_F(SourcesTest, BuildsTheWholeTreeWithStoredNames) {
  PutGood();
  CDatabaseSet set;
  std::string error;
  ASSERT_FALSE(ReadSources(m_dir + "/src", &set, &error)) << "J:A,B:1 has a comma inside";
  Put("races.csv", "ディープインパクト,14,12,3/3 7/5 4/4,J:DBY:1\nsunday silence,14,9,,U:KD:1\n");
  // A new set keeps anything left by the failed read out of the output.
  CDatabaseSet good;
  ASSERT_TRUE(ReadSources(m_dir + "/src", &good, &error)) << error;
  ASSERT_TRUE(WriteDatabaseSet(m_dir + "/out", &good, &error)) << error;

  // The nine full-width letters become twelve bytes, because the marks of デ, プ and パ take a byte
  // of their own.
  const std::string deep = "\xC3\xDE\xA8\xB0\xCC\xDF\xB2\xDD\xCA\xDF\xB8\xC4";  // ﾃﾞｨｰﾌﾟｲﾝﾊﾟｸﾄ
  CBuiltFiles stallions(m_dir + "/out/data", 0), runners(m_dir + "/out/data", 2);
  uint32_t d = good.horses.RecordNumberOf(2, deep);
  ASSERT_NE(d, 0u);
  EXPECT_EQ(runners.Year(d), 2002);
  EXPECT_EQ(stallions.Name(runners.Sire(d)), "sunday silence");
  EXPECT_NE(good.horses.RecordNumberOf(0, "alzao"), 0u);   // named, not listed
  EXPECT_NE(good.horses.RecordNumberOf(0, deep), 0u);      // a runner named as a sire
  uint32_t kanji = good.horses.RecordNumberOf(2, "\x8B\xE0\x90\x46\x82\xCC\x95\x97");  // 金色の風
  ASSERT_NE(kanji, 0u);
  EXPECT_EQ(runners.Dam(kanji), 1u);

  std::string das = ReadWholeFile(m_dir + "/out/seiseki/ﾃ.DAS");
  ASSERT_EQ(das.size(), 128u);
  EXPECT_EQ(das.substr(1, deep.size()), deep);
  // J:DBY:1 is stored without its colons behind a length byte: 5, then J, DBY and 1.
  EXPECT_EQ(das.substr(52, 6), std::string("\x05JDBY1", 6));
  EXPECT_TRUE(fs::exists(m_dir + "/out/seiseki/S.DAS"));
  // The literals are split before 2400T and 2500T because a hex escape swallows every hex digit
  // that follows it. The LF of the source comes out as CRLF.
  EXPECT_EQ(ReadWholeFile(m_dir + "/out/g1/JAP.GRD"),
            "\x93\xFA\x96\x7B\x83\x5F\x81\x5B\x83\x72\x81\x5B,\x93\x8C\x8B\x9E" "2400T,1,DBY\r\n"
            "\x97\x4C\x94\x6E\x8B\x4C\x94\x4F/\x83\x4F\x83\x89\x83\x93\x83\x76\x83\x8A,"
            "\x92\x86\x8E\x52" "2500T,1,A,B\r\n");
}

struct BadSource {
  const char* label;
  const char* file;
  const char* text;
  const char* where;    // file and line in the message
  const char* message;
};
void PrintTo(const BadSource& b, std::ostream* os) { *os << b.label; }

class SourcesErrorTest : public SourcesTest, public ::testing::WithParamInterface<BadSource> {};

TEST_P(SourcesErrorTest, NamesFileAndLine) {
  PutGood();
  // The races of PutGood would cause an error of their own, so they are emptied first. This must
  // come before the next Put, which may write the case's own races.csv.
  Put("races.csv", "");
  Put(GetParam().file, GetParam().text);
  CDatabaseSet set;
  std::string error;
  EXPECT_FALSE(ReadSources(m_dir + "/src", &set, &error));
  EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// LongName's second name takes 12 + 12 + 2 = 26 stored bytes, one over the limit. GradedComma
// splits into Bad, Race, x and "1,K", so x stands where a number belongs. The labels become test
// names, so they must be distinct and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Sources, SourcesErrorTest,
    ::testing::Values(
        BadSource{"LongName", "horses.csv", "0,ok,,,\n0,ディープインパクトディープインパクトデ,,,\n",
                  "horses.csv:2:", "at most 25 bytes"},
        BadSource{"Unreachable", "horses.csv", "0,ーイ,,,\n", "horses.csv:1:", "never reach"},
        BadSource{"UnreachableSire", "horses.csv", "2,ok,,[x,\n", "horses.csv:1:", "never reach"},
        BadSource{"Duplicate", "horses.csv", "0,Alpha,,,\n0,alpha,,,\n", "horses.csv:2:", "twice"},
        BadSource{"Fields", "horses.csv", "0,alpha,1990\n", "horses.csv:1:", "5 fields"},
        BadSource{"Category", "horses.csv", "7,alpha,,,\n", "horses.csv:1:", "category"},
        BadSource{"Year", "horses.csv", "0,alpha,19x0,,\n", "horses.csv:1:", "not a number"},
        BadSource{"Reserved", "horses.csv", "0,未登録,,,\n", "horses.csv:1:", "reserved"},
        BadSource{"NoSjis", "horses.csv", "0,a😀,,,\n", "horses.csv:1:", "Shift-JIS"},
        BadSource{"UnknownHorse", "races.csv", "nobody,1,0,,\n", "races.csv:1:", "not in horses.csv"},
        BadSource{"UnknownRace", "races.csv", "sunday silence,1,0,,J:XYZ:1\n", "races.csv:1:",
                  "not in the graded races of JAP.GRD"},
        BadSource{"UnknownCountry", "races.csv", "sunday silence,1,0,,Q:KD:1\n", "races.csv:1:",
                  "names no graded-race file"},
        BadSource{"Ages", "races.csv", "sunday silence,1,0,1/0 1/0 1/0 1/0 1/0 1/0 1/0,\n",
                  "races.csv:1:", "six"},
        BadSource{"Starts", "races.csv", "sunday silence,256,0,,\n", "races.csv:1:", "0 to 255"},
        BadSource{"GradedComma", "g1/USA.csv", "Kentucky Derby,2000,1,KD\nBad,Race,x,1,K\n",
                  "USA.csv:2:", "not a number"},
        BadSource{"GradedLong", "g1/USA.csv", "Race,1234567890,1,K\n", "USA.csv:1:", "1 to 9"}),
    [](const ::testing::TestParamInfo<BadSource>& info) { return info.param.label; });

TEST_F(SourcesTest, MissingHorsesFileIsAnError) {
  CDatabaseSet set;
  std::string error;
  EXPECT_FALSE(ReadSources(m_dir + "/src", &set, &error));
  EXPECT_NE(error.find("horses.csv: cannot open"), std::string::npos) << error;
}

TEST(SplitFieldsTest, LastFieldKeepsCommas) {
  // A limit of 4 splits at the first three commas only. Below the limit, trailing empty fields are
  // kept, so the size tells how many fields a row has.
  EXPECT_EQ(SplitFields("a,b,c,d,e", 4), (std::vector<std::string>{"a", "b", "c", "d,e"}));
  EXPECT_EQ(SplitFields("a,,", 5), (std::vector<std::string>{"a", "", ""}));
}

// Gives the exit status of the command, or -1 when it did not exit normally, for example when a
// signal ended it. The shell splits the text at blanks, so paths must hold none.
int RunTool(const std::string& command) {
  int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SourcesTest, ToolExitsNonZeroOnBadSourceAndZeroOnGood) {
  const std::string tool = std::string(ZELKOVA_BINARY_DIR) + "/tools/zelkova-mkdb";
  PutGood();
  Put("races.csv", "");
  EXPECT_EQ(RunTool(tool + " --source " + m_dir + "/src --out " + m_dir + "/out"), 0);
  EXPECT_TRUE(fs::exists(m_dir + "/out/data/NEWA5.DAT"));
  Put("horses.csv", "0,~x,,,\n");
  EXPECT_EQ(RunTool(tool + " --source " + m_dir + "/src --out " + m_dir + "/out2"), 1);
  // Bad arguments give 2, apart from the 1 of a bad source: here no source is named, and below the
  // synthetic count is 0.
  EXPECT_EQ(RunTool(tool + " --out " + m_dir + "/out3"), 2);
  EXPECT_EQ(RunTool(tool + " --synthetic 0 --out " + m_dir + "/out3"), 2);
}

}  // namespace
}  // namespace zelkova::build
