/*
 * Checks the text output of a pedigree, first the string helpers on their own, then whole files
 * written to disk and read back as bytes. The fixture tests fill a pedigree, alter single
 * ancestors, write it with WriteText and compare the bytes with expected lines ended by CR LF. For
 * G generations the file holds a pedigree block of 5 * 2^(G-2) lines, three heading lines and then
 * the crosses, and the tests address lines by these counts. Crosses come from duplicate marks kept
 * in the pedigree, so a test that needs one must set its marks before it writes.
 */
#include "analysis/text_output.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <map>

#include "analysis_fixture.h"
#include "settings/keys.h"

namespace zelkova {
namespace {

constexpr char kIjou[] = "\x88\xC8\x8F\xE3";  // 以上

// The inverse of Lines: the last line gets its CR LF too, so joined blocks can be concatenated the
// way append mode does.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The file split at its CR LF pairs; fails when a CR or LF stands alone
// or the last line has no line break.
std::vector<std::string> Lines(const std::string& text) {
  // An empty text gives no lines and no failure; two CR LF pairs in a row give an empty line.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "last line without a line break";
    // EXPECT_NE does not stop the function, so this break is what keeps npos out of the arithmetic
    // below.
    if (end == std::string::npos) break;
    std::string line = text.substr(start, end - start);
    // The search above stops only at full pairs, so a lone CR or LF would still be inside the line
    // here.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray CR or LF: " << line;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

TEST(OverlayTextTest, BlanksAroundTheTextAndKeepsTheLength) {
  // The column names the leading blank, not the text: column 2 becomes a blank, "ab" fills 3 and
  // 4, and 5 is the trailing blank. An empty text therefore still blanks two columns.
  EXPECT_EQ(OverlayText("==========", "ab", 2), "== ab ====");
  EXPECT_EQ(OverlayText("==========", "", 0), "  ========");
  // What would fall beyond the end is dropped.
  EXPECT_EQ(OverlayText("======", "abcd", 3), "=== ab");
  // A start column past the end leaves the base unchanged.
  EXPECT_EQ(OverlayText("======", "ab", 9), "======");
}

TEST(GenerationFileNameTest, NameBytesReplaceTheUnderscores) {
  // The name overlays six underscores byte by byte, and the generation digit and extension follow.
  // "A.B Cdefg" gives A_B_Cd: the dot and the blank stay underscores and everything after the
  // sixth byte is dropped.
  const std::pair<std::pair<const char*, int>, const char*> cases[] = {
      {{"Abc", 5}, "Abc___5.TXT"},
      {{"A.B Cdefg", 3}, "A_B_Cd3.TXT"},
      {{"Abcdefgh", 7}, "Abcdef7.TXT"},
      {{"", 4}, "______4.TXT"},
      // Path separators and the parent directory never reach the name.
      {{"..", 5}, "______5.TXT"},
      {{"a/b\\cd", 6}, "a_b_cd6.TXT"},
      {{"../x", 5}, "___x__5.TXT"},
      {{"../../", 5}, "______5.TXT"},
      // Control bytes and bytes that are no Shift-JIS character.
      {{"a\tb\x7F" "c\x80", 5}, "a_b_c_5.TXT"},
      {{"\xFF\xA0xyz", 5}, "__xyz_5.TXT"},
      // Double-byte characters stay whole, 0x5C second bytes included
      // (ソ is 83 5C); one cut by the sixth byte keeps its underscore.
      {{"\x83\x5C\x83\x5C\x83\x5C", 3}, "\x83\x5C\x83\x5C\x83\x5C" "3.TXT"},
      {{"A\x83\x5C\x83\x5C\x83\x5C", 3}, "A\x83\x5C\x83\x5C_3.TXT"},
      // A lead byte without its second byte.
      {{"AB\x83", 5}, "AB____5.TXT"},
      {{"\x83 X", 5}, "__X___5.TXT"},
      // Half-width katakana are single bytes.
      {{"\xB1\xB2\xB3", 5}, "\xB1\xB2\xB3___5.TXT"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GenerationFileName(c.first.first, c.first.second), c.second) << c.first.first;
}

TEST(GenerationFileNameTest, NameEmbeddingANulStopsNothing) {
  // The explicit length 3 keeps the NUL and the b in the string; built from the bare literal, it
  // would end after the a.
  EXPECT_EQ(GenerationFileName(std::string("a\0b", 3), 5), "a_b___5.TXT");
}

TEST(PlainFileNameTest, RefusesNamesThatLeaveTheDirectory) {
  EXPECT_TRUE(IsPlainFileName("ped.txt"));
  // The second byte of this character is 0x5C, the code of a backslash. It passes because it
  // belongs to a pair, while the single-byte backslash in the list below is refused.
  EXPECT_TRUE(IsPlainFileName("\x83\x5C.txt"));  // ソ.txt
  for (const char* bad : {"", ".", "..", "../ped.txt", "sub/ped.txt", "/etc/passwd",
                          "a\\b.txt", "a..b", "a\tb"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  EXPECT_FALSE(IsPlainFileName(std::string("a\0b", 3)));
}

class TextOutputTest : public AnalysisTest {
 protected:
  // The example pedigree: three generations, index 11 repeats P7, P12
  // has no year.
  void FillExample() {
    Fill(3);
    At(11).m_strName = "P7";
    At(12).m_nYear = 0;
    // Must follow the renaming, since the grouping goes by name. Indexes 7 and 11 then form the
    // one cross of the example, 1/8 + 1/8 = 25%, printed 3X3 because 7 descends from P1 and 11
    // from P2.
    MarkDuplicateAncestors(m_pedigree);
  }
  void SetAppendFileName(const std::string& name) {
    ASSERT_TRUE(m_pProfile->WriteProfileString(keys::kEnviron, keys::kFileName, name));
  }
  std::string WriteAndRead(int append, const std::string& fileName) {
    // A failed write is recorded but the file is still read, so the caller's comparison also shows
    // what was left on disk.
    EXPECT_EQ(WriteText(append), 1);
    return ReadBytes(TxtPath(fileName));
  }
};

// Ten block lines, three heading lines and one cross line. The first line ends in the category
// digit 0 and the generation digit 3, and P12, having no year, keeps the blank after its name.
const std::vector<std::string> kExample = {
    "================================ P0 1990 ==================================03",
    "       P3 1980                       P7 1975",
    "    P1 1985                          P8 1975",
    "       P4 1980                       P9 1975",
    "                                     P10 1975",
    " P0 1990 --------------------------------------------------------------------",
    "       P5 1980                       P7 1975",
    "    P2 1985                          P12 ",
    "       P6 1980                       P13 1975",
    "                                     P14 1975",
    "=============================================================================",
    "                                                            By Kestrelix",
    std::string("========================= P0 1990 Cross List 0%") + kIjou +
        " =========================",
    "P7                       1975: 25.00%:3X3",
};

TEST_F(TextOutputTest, ExampleFileComesOutByteForByte) {
  FillExample();
  EXPECT_EQ(WriteAndRead(0, "P0____3.TXT"), Join(kExample));
  EXPECT_EQ(TxtFiles(), std::vector<std::string>{"P0____3.TXT"});
}

TEST_F(TextOutputTest, SecondOutputReplacesTheFirstWithoutAppend) {
  FillExample();
  WriteAndRead(0, "P0____3.TXT");
  EXPECT_EQ(WriteAndRead(0, "P0____3.TXT"), Join(kExample));
}

TEST_F(TextOutputTest, AppendWritesAnEmptyLineFirstAndAppends) {
  FillExample();
  SetAppendFileName("ped.txt");
  EXPECT_EQ(WriteAndRead(1, "ped.txt"), "\r\n" + Join(kExample));
  // The empty line precedes each output, the first one in a new file included.
  EXPECT_EQ(WriteAndRead(1, "ped.txt"), "\r\n" + Join(kExample) + "\r\n" + Join(kExample));
  EXPECT_EQ(TxtFiles(), std::vector<std::string>{"ped.txt"});
}

TEST_F(TextOutputTest, AppendReadsTheFileNameWhenTheOutputStarts) {
  FillExample();
  EXPECT_EQ(WriteAndRead(1, "ped.txt"), "\r\n" + Join(kExample));  // the default
  // Changed between two writes of the same document, so a name remembered from the first write
  // would send the second output to ped.txt.
  SetAppendFileName("other.txt");
  EXPECT_EQ(WriteAndRead(1, "other.txt"), "\r\n" + Join(kExample));
}

TEST_F(TextOutputTest, FileNameSettingOutsideTheDirectoryIsRefused) {
  FillExample();
  // The directory has to exist: otherwise "sub/ped.txt" would fail at the open even if the name
  // were accepted.
  std::filesystem::create_directory(m_strTxtDir + "/sub");
  for (const char* bad : {"../escape.txt", "sub/ped.txt", "..", ""}) {
    SetAppendFileName(bad);
    EXPECT_EQ(WriteText(1), 0) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(m_strRoot + "/escape.txt"));
  EXPECT_TRUE(std::filesystem::is_empty(m_strTxtDir + "/sub"));
}

TEST_F(TextOutputTest, HorseNameCannotLeaveTheTextDirectory) {
  Fill(5);
  At(0).m_strName = "../x";
  EXPECT_EQ(WriteText(0), 1);
  EXPECT_EQ(TxtFiles(), std::vector<std::string>{"___x__5.TXT"});
}

TEST_F(TextOutputTest, JapaneseNameGivesAUtf8FileName) {
  Fill(4);
  // Eight bytes, of which the six-byte name field takes three whole characters; the file name on
  // disk is their UTF-8 form.
  At(0).m_strName = "\x83\x5C\x83\x5C\x83\x5C\x83\x5C";  // ソソソソ
  EXPECT_EQ(WriteText(0), 1);
  EXPECT_EQ(TxtFiles(), std::vector<std::string>{"ソソソ4.TXT"});
}

TEST_F(TextOutputTest, GenerationCountOutsideThreeToSevenIsRefused) {
  for (int g : {2, 8}) {
    Fill(g == 2 ? 2 : 7);
    // Set by hand after the fill, so the count of 8 reaches WriteText with only seven generations
    // filled.
    m_pedigree.m_nGenerations = int16_t(g);
    EXPECT_EQ(WriteText(0), 0) << g;
  }
  EXPECT_TRUE(TxtFiles().empty());
}

TEST_F(TextOutputTest, FailedOpenReturnsZero) {
  FillExample();
  testing::SetDirectory(*m_pDoc, &DocDirectories::m_strTxtDir, m_strRoot + "/missing");
  EXPECT_EQ(WriteText(0), 0);
  EXPECT_EQ(WriteText(1), 0);
}

TEST_F(TextOutputTest, FailedWriteOnAFullDeviceReturnsZero) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full here";
  FillExample();
  // Append mode takes its file name from the settings, so this directory and the name "full" lead
  // to /dev/full, which opens normally but fails writes with a no-space error.
  testing::SetDirectory(*m_pDoc, &DocDirectories::m_strTxtDir, "/dev");
  SetAppendFileName("full");
  EXPECT_EQ(WriteText(1), 0);
}

TEST_F(TextOutputTest, FailedWriteLeavesTheFileAsItWasOpened) {
  // A file-size limit makes the write fail part-way, as a full disk does.
  FillExample();
  SetAppendFileName("ped.txt");
  const std::string first = WriteAndRead(1, "ped.txt");
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limit = saved;
  // Leaves room for 100 bytes of the second output, so the write can fail after part of it has
  // reached the file.
  limit.rlim_cur = first.size() + 100;
  // By default SIGXFSZ ends the process; ignored, it lets the write past the limit return an error
  // instead.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const int appended = WriteText(1);
  m_pedigree.m_nGenerations = 3;
  // The new name leads to another file, Q0____3.TXT, which starts empty and so fits under the
  // limit that the appended file exceeded.
  At(0).m_strName = "Q0";
  const int replaced = WriteText(0);
  // The limit covers the whole process, so it is lifted before the expectations run and may have
  // to report something.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(appended, 0);
  EXPECT_EQ(ReadBytes(TxtPath("ped.txt")), first);  // earlier output intact
  EXPECT_EQ(replaced, 1);  // under the limit
  EXPECT_EQ(m_crosses.size(), 0u);
}

TEST_F(TextOutputTest, FailedWriteWithoutAppendLeavesAnEmptyFile) {
  FillExample();
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limit = saved;
  // Less than the example's output, so a part-written file of up to 200 bytes would remain if it
  // were not cut back to its opened, empty state.
  limit.rlim_cur = 200;
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const int result = WriteText(0);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(TxtPath("P0____3.TXT")), "");
}

// The line each ancestor index stands on and the column of its name.
struct Placement {
  size_t line;
  // Zero-based byte offset within the line.
  size_t column;
};

std::map<int, Placement> FindEntries(const std::vector<std::string>& lines, int generations) {
  std::map<int, Placement> found;
  // All ancestors of G generations and the horse itself: for G = 3, 15 entries with indexes 0 to
  // 14.
  const int n = (1 << (generations + 1)) - 1;
  for (size_t v = 1; v < lines.size(); ++v) {
    for (int index = 0; index < n; ++index) {
      // The trailing blank keeps "P1" from matching "P10". It also finds entries without a year,
      // which end in that blank.
      const std::string name = "P" + std::to_string(index) + " ";
      for (size_t at = lines[v].find(name); at != std::string::npos;
           at = lines[v].find(name, at + 1)) {
        if (at > 0 && lines[v][at - 1] != ' ') continue;
        EXPECT_EQ(found.count(index), 0u) << "index " << index << " twice";
        found[index] = {v, at};
      }
    }
  }
  return found;
}

TEST_F(TextOutputTest, PedigreeBlockPlacesEveryGeneration) {
  for (int g = 3; g <= 7; ++g) {
    SCOPED_TRACE("generations " + std::to_string(g));
    Fill(g, 2);
    const std::string text = WriteAndRead(0, "P0____" + std::to_string(g) + ".TXT");
    const std::vector<std::string> all = Lines(text);
    // Every five lines hold one rule and four entries of the last generation, so 2^G entries need
    // 5 * 2^(G-2) lines: 10 for G = 3, 160 for G = 7.
    const size_t blockLines = size_t(5) << (g - 2);
    ASSERT_EQ(all.size(), blockLines + 3);  // no crosses: three heading lines
    const std::vector<std::string> lines(all.begin(), all.begin() + blockLines);

    // Heading: the horse at column 33, category and generation digits at
    // 75 and 76, 77 bytes before the line break.
    ASSERT_EQ(lines[0].size(), 77u);
    EXPECT_EQ(lines[0].substr(32, 9), " P0 1990 ");
    EXPECT_EQ(lines[0][75], '2');
    EXPECT_EQ(lines[0][76], char('0' + g));

    std::vector<std::string> body(lines.begin(), lines.end());
    body[0].clear();  // the horse is placed again on the middle separator
    const std::map<int, Placement> found = FindEntries(body, g);
    const int n = (1 << (g + 1)) - 1;
    ASSERT_EQ(found.size(), size_t(n));
    const size_t lastColumn = size_t(3 * g + 28);
    for (int index = 0; index < n; ++index) {
      const int gen = Generation(index);
      const Placement& p = found.at(index);
      // Each generation is indented three more bytes, from column 1 for the horse, while the last
      // one stands apart: column 37 for G = 3, 49 for G = 7.
      EXPECT_EQ(p.column, gen == g ? lastColumn : size_t(3 * gen + 1)) << index;
      // A pedigree chart: the sire above, the dam below; in generation
      // G - 1 the sire shares the line and the dam has the next one.
      if (gen == g - 1) {
        EXPECT_EQ(found.at(2 * index + 1).line, p.line) << index;
        EXPECT_EQ(found.at(2 * index + 2).line, p.line + 1) << index;
      } else if (gen < g) {
        EXPECT_LT(found.at(2 * index + 1).line, p.line) << index;
        EXPECT_GT(found.at(2 * index + 2).line, p.line) << index;
      }
      if (gen == g) {  // the last generation ends its line
        const std::string entry = "P" + std::to_string(index) + " 1" +
                                  std::to_string(990 - 5 * g);
        // The substring runs to the end of the line, so trailing blanks after the year would fail
        // as well.
        EXPECT_EQ(lines[p.line].substr(lastColumn), entry) << index;
      }
    }
    EXPECT_EQ(found.at(0).line, size_t(5) << (g - 3));
    // Each block line carries one last-generation entry, in index order;
    // every fifth line is a separator of 77 bytes.
    int next = (1 << g) - 1;
    for (size_t v = 1; v < lines.size(); ++v) {
      if (v % 5 == 0) {
        EXPECT_EQ(lines[v].size(), 77u) << v;
        // Only the end is checked because a separator can begin with an ancestor's entry, as the
        // middle one does with the horse.
        EXPECT_EQ(lines[v].substr(lines[v].size() - 10), std::string(10, '-')) << v;
        continue;
      }
      EXPECT_EQ(found.at(next).line, v);
      ++next;
    }
  }
}

TEST_F(TextOutputTest, LongEntryBeforeTheLastGenerationIsCut) {
  for (int g = 3; g <= 7; ++g) {
    SCOPED_TRACE("generations " + std::to_string(g));
    Fill(g);
    const int index = (1 << (g - 1)) - 1;  // first entry of generation G - 1
    const std::string longName(40, 'L');
    At(index).m_strName = longName;
    const std::vector<std::string> lines =
        Lines(WriteAndRead(0, "P0____" + std::to_string(g) + ".TXT"));
    const size_t start = size_t(3 * (g - 1) + 1);
    const size_t lastColumn = size_t(3 * g + 28);
    EXPECT_EQ(lines[1].substr(0, lastColumn),
              std::string(start, ' ') + longName.substr(0, lastColumn - start));
    EXPECT_EQ(lines[1].substr(lastColumn),
              "P" + std::to_string((1 << g) - 1) + " " + std::to_string(1990 - 5 * g));
  }
}

TEST_F(TextOutputTest, MissingYearLeavesTheNameAndOneBlank) {
  Fill(5);
  At(31).m_nYear = 0;  // first of the last generation
  At(15).m_nYear = 0;  // its sire-side parent, generation 4
  const std::vector<std::string> lines = Lines(WriteAndRead(0, "P0____5.TXT"));
  // P15 starts at column 13 and ends with its blank at 17; the fill then reaches column 43, where
  // the last of five generations begins.
  EXPECT_EQ(lines[1], std::string(13, ' ') + "P15 " + std::string(43 - 17, ' ') + "P31 ");
}

TEST_F(TextOutputTest, CrossBlockListsMalesThenFemales) {
  Fill(4);
  // Even indexes are dams. 12 is in generation 3 and 26 in generation 4, so the share is 1/8 +
  // 1/16 = 18.75%. Both descend from P2, and the two numbers are joined by byte A5; 7 and 9, both
  // below P1, get an asterisk.
  Repeat({12, 26});  // a dam, "3･4"
  Repeat({7, 9});    // a sire, "3*3"
  At(7).m_nYear = At(9).m_nYear = 0;
  const std::vector<std::string> lines = Lines(WriteAndRead(0, "P0____4.TXT"));
  // The last four lines are the cross heading, the male cross, the rule and the female cross; the
  // comparison skips the heading. The males come first although the dam was repeated first.
  const std::vector<std::string> tail(lines.end() - 4, lines.end());
  const std::vector<std::string> expected = {
      "P7                           : 25.00%:3*3",
      std::string(77, '-'),
      "P12(f)                   1975: 18.75%:3\xA5" "4",
  };
  EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.end()), expected);
}

TEST_F(TextOutputTest, OnlyFemaleCrossesFollowTheHeadingWithTheDashRule) {
  Fill(4);
  Repeat({12, 26});
  At(12).m_strName = At(26).m_strName = std::string(23, 'M');
  // The names changed after Repeat, so the marks are built again from the new ones.
  MarkDuplicateAncestors(m_pedigree);
  const std::vector<std::string> lines = Lines(WriteAndRead(0, "P0____4.TXT"));
  ASSERT_EQ(lines.size(), 20u + 3 + 2);
  EXPECT_EQ(lines[20 + 2].substr(25, 7), " P0 199");
  EXPECT_EQ(lines[20 + 3], std::string(77, '-'));
  // Name and "(f)" make 26 bytes, one more than the column, so the closing bracket is cut and the
  // year follows directly. The literal is split because the 4 would otherwise be read as part of
  // the hex escape.
  EXPECT_EQ(lines[20 + 4], std::string(23, 'M') + "(f" + "1975: 18.75%:3\xA5" "4");
}

TEST_F(TextOutputTest, EmptyCrossNameIsCutNotPadded) {
  // Marks set by hand: a build never groups empty names, but the line
  // builder must not fill a short field with NUL bytes either.
  Fill(3);
  At(7).m_strName = At(9).m_strName = "";
  At(7).m_nDupGroup = At(9).m_nDupGroup = 1;
  const std::vector<std::string> lines = Lines(WriteAndRead(0, "P0____3.TXT"));
  ASSERT_EQ(lines.size(), 10u + 3 + 1);
  // The year starts after 24 blanks, one byte earlier than the 25-byte column of a cross with a
  // name.
  EXPECT_EQ(lines[13], std::string(24, ' ') + "1975: 25.00%:3*3");
}

TEST_F(TextOutputTest, LongestNameKeepsTheCrossHeadingOnItsLine) {
  // A 28-byte name (a full name field ending in " VIII") with a year.
  Fill(3);
  const std::string name = std::string(23, 'N') + " VIII";
  ASSERT_EQ(name.size(), 28u);
  At(0).m_strName = name;
  Repeat({7, 9});
  const std::vector<std::string> lines = Lines(WriteAndRead(0, "NNNNNN3.TXT"));
  ASSERT_EQ(lines.size(), 10u + 3 + 1);
  const std::string& heading = lines[12];
  EXPECT_EQ(heading.size(), 77u);
  // 25 + 1 + 28 + 19 + 4 bytes make exactly 77, so the blank and the closing run of equal signs
  // seen in the example have no room left.
  EXPECT_EQ(heading, std::string(25, '=') + " " + name + " 1990 Cross List 0%" + kIjou);
  EXPECT_EQ(lines[13], "P7                       1975: 25.00%:3*3");
}

}  // namespace
}  // namespace zelkova
