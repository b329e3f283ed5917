/*
 * Checks how a country letter and a key become a race name, course, grade and finish. The first
 * tests call the file-name and name-cutting functions directly. The reader tests then write raw
 * bytes to JAP.GRD and compare the lines that come back. The last group hands slots to a
 * CResultsData, which opens the country's file when the slot is added, so each test writes its
 * files before adding. The four result lists run in parallel: one index means the same race in
 * each of them.
 */
#include "records/graded_race.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/binary_file.h"
#include "records/results_text.h"
#include "records_fixture.h"

namespace zelkova::testing {
namespace {

TEST(GradedRaceFileNameTest, MapsTheTenCountryLetters) {
  const std::pair<char, const char*> table[] = {
      {'A', "AUS.GRD"}, {'C', "CAN.GRD"}, {'E', "ENG.GRD"}, {'F', "FRA.GRD"},
      {'G', "GER.GRD"}, {'I', "IRE.GRD"}, {'J', "JAP.GRD"}, {'N', "NEW.GRD"},
      {'R', "ITA.GRD"}, {'U', "USA.GRD"}};
  for (const auto& [letter, file] : table) EXPECT_STREQ(GradedRaceFileName(letter), file);
  // Lower case is not accepted: 'j' gives nullptr although 'J' has a file. Callers must therefore
  // check the result before building a path.
  for (char other : {'B', 'a', 'j', '\0', ' '}) EXPECT_EQ(GradedRaceFileName(other), nullptr);
}

// Whichever of the two marks comes first decides: "Oaks*a/b" ends at the star and "Oaks/a*b" at
// the slash. A mark in first place leaves an empty name, and a name with neither is kept whole.
TEST(RaceNameOfTest, CutsAtFirstStarOrSlash) {
  EXPECT_EQ(RaceNameOf("Derby/Epsom"), "Derby");
  EXPECT_EQ(RaceNameOf("Derby*Epsom"), "Derby");
  EXPECT_EQ(RaceNameOf("Oaks*a/b"), "Oaks");
  EXPECT_EQ(RaceNameOf("Oaks/a*b"), "Oaks");
  EXPECT_EQ(RaceNameOf("St Leger"), "St Leger");
  EXPECT_EQ(RaceNameOf("*Derby"), "");
  EXPECT_EQ(RaceNameOf("/Derby"), "");
}

// Reads every well-formed line of `bytes` and gives "name|course|grade|key"
// for each.
class GradedReaderTest : public RecordsTest {
 protected:
  // The race name is shown as the whole first field, before any cutting at a star or slash.
  // EXPECT_TRUE is used since the ASSERT macros cannot be used in a function that returns a value.
  std::vector<std::string> ReadAll(const std::string& bytes) {
    WriteGradedFile("JAP.GRD", bytes);
    CBinaryFile file;
    EXPECT_TRUE(file.Open(m_doc->Directories().m_strG1Dir + "/JAP.GRD"));
    CGradedRaceReader reader(file);
    GradedRaceLine line;
    std::vector<std::string> lines;
    while (reader.ReadLine(line)) {
      lines.push_back(line.raceField + "|" + line.course + "|" +
                      std::to_string(line.grade) + "|" + line.key);
    }
    return lines;
  }
};

// An empty lines list means the reader must give nothing for these bytes.
struct ReaderCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

// A malformed line is dropped alone and the next good one is still read, which is why many cases
// end in a valid B line. Blanks may come before the grade but not after it, so " 4" is read and "1
// " refuses the line. Only the low 8 bits of the grade are kept: 260 is 256 + 4 and gives 4, -1
// gives 255, and a number too large for any integer type also gives 255.
TEST_F(GradedReaderTest, ReadsLinesAsTheLinePatternDoes) {
  // The longest fields that are still accepted; one more character in any of them makes the reader
  // skip the line, not shorten the field.
  const std::string name49(49, 'n'), course9(9, 'c'), key9(9, 'k');
  const ReaderCase cases[] = {
      {"LF and CR LF", "A,1600,1,K1\nB,2000T,2,K2\r\nC,1200,3,K3",
       {"A|1600|1|K1", "B|2000T|2|K2", "C|1200|3|K3"}},
      {"white space between lines", "A,1,1,K1\n\n  \t\r\n  B,2,2,K2\n\n",
       {"A|1|1|K1", "B|2|2|K2"}},
      {"blanks at file start belong to field 1", "  A,1,1,K1\n", {"  A|1|1|K1"}},
      {"blanks before the line end belong to the key", "A,1,1,K1  \r\n", {"A|1|1|K1  "}},
      {"commas in the key", "A,1,1,K,1\n", {"A|1|1|K,1"}},
      {"grade with blanks and sign, low 8 bits",
       "A,1, 4,K1\nB,2,\t+2,K2\nC,3,260,K3\nD,4,-1,K4\nE,5,99999999999999999999,K5\n",
       {"A|1|4|K1", "B|2|2|K2", "C|3|4|K3", "D|4|255|K4", "E|5|255|K5"}},
      {"missing commas", "A\nA,1\nA,1,1\nA,1,1,\nB,2,2,K2\n", {"B|2|2|K2"}},
      {"empty fields", ",1,1,K\nA,,1,K\nA,1,,K\nB,2,2,K2\n", {"B|2|2|K2"}},
      {"non-numeric grade", "A,1,x,K\nA,1,+,K\nA,1,1x,K\nA,1,1 ,K\nB,2,2,K2\n",
       {"B|2|2|K2"}},
      {"limits kept", name49 + "," + course9 + ",1," + key9 + "\n",
       {name49 + "|" + course9 + "|1|" + key9}},
      {"over-long fields skip the line",
       name49 + "n,1,1,K\nA," + course9 + "c,1,K\nA,1,1," + key9 + "k\nB,2,2,K2\n",
       {"B|2|2|K2"}},
      {"Ctrl-Z ends the file", "A,1,1,K1\n\x1A" "B,2,2,K2\n", {"A|1|1|K1"}},
      {"lone CR is data", "A\r,1,1,K1\rX\n", {"A\r|1|1|K1\rX"}},
      {"CR at the end of the file ends the line", "A,1,1,K1\r", {"A|1|1|K1"}},
      {"empty file", "", {}},
      {"white space only", " \n\r\n\t", {}},
  };
  for (const ReaderCase& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.lines) << c.what;
}

TEST_F(GradedReaderTest, GarbageBytesEndAtTheEndOfTheFile) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(20261220);
  std::string bytes;
  for (int i = 0; i < 300000; ++i) {
    char c = static_cast<char>(random() % 256);
    bytes.push_back(c == '\x1A' ? '\x1B' : c);  // a Ctrl-Z would end the file
  }
  // The leading line break ends whatever garbage line is still open, so the good line starts
  // cleanly and must be the last one returned.
  bytes += "\nB,2,2,K2\n";
  std::vector<std::string> lines = ReadAll(bytes);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "B|2|2|K2");
  // The sum is the longest joined line: 49 for the name, 9 for the course, 3 for a grade up to
  // 255, 9 for the key and 3 bars, 73 in all.
  for (const std::string& line : lines) EXPECT_LE(line.size(), 49u + 9 + 3 + 9 + 3);
}

// One line far longer than every buffer and field limit: 24 MiB, 384 times
// the reader's chunk and half a million times field 1's limit, yet quick to
// write and read in a test. Then a good line, which must still be reached.
TEST_F(GradedReaderTest, HugeSingleLineIsPassedOver) {
  std::string bytes(24u << 20, 'x');
  bytes += ",1,1,K\nB,2,2,K2\n";
  EXPECT_EQ(ReadAll(bytes), std::vector<std::string>{"B|2|2|K2"});
  // The digits must be taken as one number too large to hold, giving 255, without being stored as
  // a field of limited size. There is no line break after K1, so the end of the file has to end
  // the line.
  std::string huge(24u << 20, '9');  // a grade of 25 million digits
  EXPECT_EQ(ReadAll("A,1," + huge + ",K1"), std::vector<std::string>{"A|1|255|K1"});
}

// AddGradedRace through the results data of a document.
class AddGradedRaceTest : public RecordsTest {
 protected:
  using Slot = std::array<uint8_t, kGradedSlotSize>;
  // Byte 0 counts the bytes used after it: the country, the key and the finish. "DBY" gives 5,
  // then 'J', 'D', 'B', 'Y', '1', which fills the six bytes. A key may therefore have three
  // characters at most; a shorter one leaves zeros at the end.
  static Slot MakeSlot(char country, const std::string& key, char finish) {
    Slot slot{};
    slot[0] = static_cast<uint8_t>(key.size() + 2);
    slot[1] = static_cast<uint8_t>(country);
    for (size_t i = 0; i < key.size(); ++i) slot[2 + i] = static_cast<uint8_t>(key[i]);
    slot[2 + key.size()] = static_cast<uint8_t>(finish);
    return slot;
  }
  void SetUp() override {
    RecordsTest::SetUp();
    // The slots come straight from the tests, which never call Load, so no race record is needed
    // for the name "x".
    m_pResults = std::make_unique<CResultsData>(*m_doc, "x");
  }
  void Add(const Slot& slot) { m_pResults->AddGradedRace(slot); }
  std::unique_ptr<CResultsData> m_pResults;
  CResultsData& Results() { return *m_pResults; }
};

// Both files hold the key DIT, so only the country letter can tell the two races apart.
TEST_F(AddGradedRaceTest, LetterRIsItalyAndIIsIreland) {
  WriteGradedFile("ITA.GRD", "Derby Italiano,2200T,1,DIT\n");
  WriteGradedFile("IRE.GRD", "Irish Derby,2400T,1,DIT\n");
  Add(MakeSlot('R', "DIT", '1'));
  Add(MakeSlot('I', "DIT", '3'));
  EXPECT_EQ(Results().RaceNames(), (std::vector<std::string>{"Derby Italiano", "Irish Derby"}));
  EXPECT_EQ(Results().Courses(), (std::vector<std::string>{"2200T", "2400T"}));
  EXPECT_EQ(Results().Grades(), (std::vector<uint8_t>{1, 1}));
  EXPECT_EQ(Results().FinishCodes(), (std::vector<uint8_t>{'1', '3'}));
  EXPECT_TRUE(m_notifier.messages.empty());
}

// The race whose name is cut to nothing still takes its place in the list, so the entries after it
// keep their index.
TEST_F(AddGradedRaceTest, RaceNameIsCutAtStarOrSlash) {
  WriteGradedFile("ENG.GRD",
                  "Derby/Epsom Downs,2400T,1,DBY\n"
                  "Oaks*fillies,2400T,1,OAK\n"
                  "*hidden,1600T,2,HID\n"
                  "St Leger,2900T,1,STL\n");
  for (const char* key : {"DBY", "OAK", "HID", "STL"}) Add(MakeSlot('E', key, '1'));
  EXPECT_EQ(Results().RaceNames(),
            (std::vector<std::string>{"Derby", "Oaks", "", "St Leger"}));
}

// Looking for ABC must pass over ABCD, AB and abc before it stops at First. The key ABD is in no
// line: it adds nothing and, unlike a missing file, brings no message.
TEST_F(AddGradedRaceTest, KeyMustMatchExactlyAndFirstLineWins) {
  WriteGradedFile("USA.GRD",
                  "Longer,1,1,ABCD\n"
                  "Shorter,1,1,AB\n"
                  "Lower,1,1,abc\n"
                  "First,1,2,ABC\n"
                  "Second,1,3,ABC\n");
  Add(MakeSlot('U', "ABC", '2'));
  Add(MakeSlot('U', "AB", '4'));
  Add(MakeSlot('U', "ABD", '5'));
  EXPECT_EQ(Results().RaceNames(), (std::vector<std::string>{"First", "Shorter"}));
  EXPECT_EQ(Results().FinishCodes(), (std::vector<uint8_t>{'2', '4'}));
  EXPECT_TRUE(m_notifier.messages.empty());
}

TEST_F(AddGradedRaceTest, MissingRaceBetweenTwoLeavesListsInStep) {
  WriteGradedFile("FRA.GRD", "Arc,2400T,1,ARC\nJockey Club,2100T,1,JCL\n");
  RaceResultBlock block{};
  const Slot slots[] = {MakeSlot('F', "ARC", '1'), MakeSlot('F', "XXX", '2'),
                        MakeSlot('F', "JCL", 'b')};
  // Slots lie one after another from the start of the block, 6 bytes each. The rest of the block
  // is zero, and such slots add no race.
  for (int s = 0; s < 3; ++s) std::copy(slots[s].begin(), slots[s].end(), block.begin() + 6 * s);
  Results().SetBlock(block);
  EXPECT_EQ(Results().RaceNames(), (std::vector<std::string>{"Arc", "Jockey Club"}));
  // The 'b' belongs to the third slot. Had the unmatched second slot left its '2' behind, Jockey
  // Club would be shown with the wrong finish.
  EXPECT_EQ(Results().FinishCodes(), (std::vector<uint8_t>{'1', 'b'}));
  EXPECT_EQ(Results().Courses().size(), 2u);
  EXPECT_EQ(Results().Grades().size(), 2u);
}

// There is one entry per slot and no merging by key, so two runs in the same race stay two
// results.
TEST_F(AddGradedRaceTest, SameRaceTwiceIsAddedTwice) {
  WriteGradedFile("JAP.GRD", "Arima,2500T,1,ARI\n");
  Add(MakeSlot('J', "ARI", '1'));
  Add(MakeSlot('J', "ARI", '2'));
  EXPECT_EQ(Results().RaceNames(), (std::vector<std::string>{"Arima", "Arima"}));
}

// A letter with no file name is reported just as a file that cannot be opened, and neither stops
// the later slots from being added.
TEST_F(AddGradedRaceTest, MissingFileReportsOncePerSlotAndOthersCount) {
  WriteGradedFile("JAP.GRD", "Arima,2500T,1,ARI\n");
  Add(MakeSlot('J', "ARI", '1'));
  Add(MakeSlot('E', "DBY", '1'));  // no ENG.GRD
  Add(MakeSlot('X', "DBY", '1'));  // no file for X
  Add(MakeSlot('J', "ARI", '3'));
  EXPECT_EQ(Results().FinishCodes(), (std::vector<uint8_t>{'1', '3'}));
  ASSERT_EQ(m_notifier.messages.size(), 2u);
  for (const auto& m : m_notifier.messages) EXPECT_EQ(m.text, msg::kBadDirectory);
}

// With five bytes after the length byte, 6 and 255 reach beyond the slot, and 1 leaves no room for
// both country and finish. These slots are dropped without a message.
TEST_F(AddGradedRaceTest, MalformedUsedLengthIsSkipped) {
  WriteGradedFile("JAP.GRD", "Arima,2500T,1,ARI\nOne,1,1,A\n");
  Slot slot = MakeSlot('J', "ARI", '1');
  for (uint8_t used : {1, 6, 255}) {
    slot[0] = used;
    Add(slot);
  }
  Add(MakeSlot('J', "", '1'));  // an empty key never matches a line
  EXPECT_TRUE(Results().RaceNames().empty());
  EXPECT_TRUE(m_notifier.messages.empty());
}

}  // namespace
}  // namespace zelkova::testing
