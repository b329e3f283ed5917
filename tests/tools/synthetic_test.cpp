/*
 * Builds synthetic databases with MakeSyntheticSet and WriteDatabaseSet, then reads the files back
 * to check them as a whole. Most tests share one database of 20000 horses, built once for the
 * suite and only read afterwards, while the determinism and one-horse tests build and remove their
 * own. The checks cover the chain order, lookup, name forms, repeated ancestors and race records.
 * Many are lower bounds on counts, so they hold for a range of generated data.
 */
#include "dbbuild/synthetic.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>

#include "db_reader.h"

namespace zelkova::build {
namespace {

namespace fs = std::filesystem;
using testing::CBuiltFiles;
using testing::ReadWholeFile;

const std::string kUnreg = "\x96\xA2\x93\x6F\x98\x5E";  // 未登録

std::string MakeTempDir(const char* stem) {
  std::string tmpl = ::testing::TempDir() + stem + "-XXXXXX";
  return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// The caller must remove the returned directory. A failure is recorded by EXPECT_TRUE and does not
// stop the function, so a path comes back even then.
std::string Build(uint32_t count, uint64_t seed, SyntheticCounts* counts = nullptr) {
  std::string dir = MakeTempDir("synthetic");
  CDatabaseSet set;
  std::string error;
  EXPECT_TRUE(MakeSyntheticSet(count, seed, &set, counts, &error)) << error;
  EXPECT_TRUE(WriteDatabaseSet(dir, &set, &error)) << error;
  return dir;
}

// Every file of a tree, by relative path.
std::map<std::string, std::string> Files(const std::string& dir) {
  // Relative paths and the sorted map make trees in different temporary directories comparable
  // with ==, whatever order the iterator visits them in.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = ReadWholeFile(e.path());
  return files;
}

class SyntheticTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_dir = new std::string(Build(20000, 1, &s_counts)); }
  static void TearDownTestSuite() {
    fs::remove_all(*s_dir);
    delete s_dir;
  }
  static std::string Data() { return *s_dir + "/data"; }
  static std::string* s_dir;
  static SyntheticCounts s_counts;
};
std::string* SyntheticTest::s_dir = nullptr;
SyntheticCounts SyntheticTest::s_counts;

TEST(SyntheticDeterminismTest, SameCountAndSeedGiveTheSameBytes) {
  std::string a = Build(3000, 5), b = Build(3000, 5), c = Build(3000, 6);
  std::map<std::string, std::string> fa = Files(a);
  // The number of seiseki files is taken from the tree itself, as it depends on the generated
  // names; the other two numbers are fixed.
  EXPECT_EQ(fa.size(), 6u + 10u + Files(a + "/seiseki").size());
  EXPECT_TRUE(fa == Files(b));
  EXPECT_FALSE(fa == Files(c));
  for (const std::string& d : {a, b, c}) fs::remove_all(d);
}

TEST_F(SyntheticTest, ChainVisitsEveryRecordOnceInOrder) {
  for (int category = 0; category < 3; ++category) {
    CBuiltFiles f(Data(), category);
    std::vector<uint32_t> chain = f.Chain();
    ASSERT_EQ(chain.size(), f.RecordCount()) << "category " << category;
    EXPECT_EQ(std::set<uint32_t>(chain.begin(), chain.end()).size(), chain.size());
    EXPECT_EQ(chain.back(), 1u);
    EXPECT_EQ(f.Name(1), kUnreg);
    // Record 1 closes the chain whatever its name, so the last pair is not compared: with four
    // entries only 0-1 and 1-2 are. The strict comparison also rules out two horses with equal
    // chain keys.
    for (size_t i = 1; i + 1 < chain.size(); ++i)
      ASSERT_LT(CompareChainOrder(f.Name(chain[i - 1]), f.Name(chain[i])), 0) << f.Name(chain[i]);
  }
  EXPECT_GT(s_counts.horses[0], 1000u);
  EXPECT_GT(s_counts.horses[1], 8000u);
  EXPECT_GT(s_counts.horses[2], 5000u);
}

TEST_F(SyntheticTest, LookupFindsEveryHorseInTraining) {
  CBuiltFiles f(Data(), 2);
  // Find must return the very record the name came from, so this also fails if two records share a
  // name. Record 1 is the unregistered entry and is left out.
  for (uint32_t n = 2; n <= f.RecordCount(); ++n) ASSERT_EQ(f.Find(f.Name(n)), n) << f.Name(n);
}

TEST_F(SyntheticTest, NamesCoverTheStoredForms) {
  int endsIi = 0, endsNumeral = 0, full = 0, kanji = 0, smallWord = 0, kana = 0, english = 0;
  for (int category = 0; category < 3; ++category) {
    CBuiltFiles f(Data(), category);
    for (uint32_t n = 2; n <= f.RecordCount(); ++n) {
      std::string name = f.Name(n);
      ASSERT_LE(name.size(), 25u);
      std::string why;
      ASSERT_TRUE(CheckStoredName(name, &why)) << why;
      // Plain char may be signed, and bytes from 0x80 up would then be negative and fail the range
      // tests below.
      unsigned char c = name[0];
      kana += c >= 0xB1 && c <= 0xDD;
      english += c >= 'a' && c <= 'z';
      kanji += c >= 0x81 && name != kUnreg;
      endsIi += name.size() > 3 && name.compare(name.size() - 3, 3, " ii") == 0;
      endsNumeral += name.size() > 2 && name.compare(name.size() - 2, 2, "\x87\x55") == 0;
      full += name.size() == 25;
      // The blanks on both sides match a word only inside a name. A name can count more than once:
      // "x of the y" adds two.
      for (const char* w : {" a ", " to ", " de ", " for ", " and ", " the ", " of ", " in "})
        smallWord += name.find(w) != std::string::npos;
    }
  }
  EXPECT_GT(kana, 5000);
  EXPECT_GT(english, 5000);
  EXPECT_GT(kanji, 10);
  EXPECT_GT(endsIi, 20);
  EXPECT_GT(endsNumeral, 20);
  EXPECT_GT(full, 50);
  EXPECT_GT(smallWord, 500);
}

// The five generations of ancestors of a horse in training, as record
// numbers in their files (sires in 0, dams in 1).
std::vector<std::pair<int, uint32_t>> Ancestors(const CBuiltFiles* files[3], uint32_t n) {
  // The tree is laid out as a heap: the parents of entry i are at 2i+1 (sire) and 2i+2 (dam). The
  // size is 1+2+4+8+16+32 = 63, and the loop ends after i = 30 has filled 61 and 62.
  std::vector<std::pair<int, uint32_t>> a(63);
  a[0] = {2, n};
  for (size_t i = 0; 2 * i + 2 < a.size(); ++i) {
    const CBuiltFiles& f = *files[a[i].first];
    a[2 * i + 1] = {0, f.Sire(a[i].second)};
    a[2 * i + 2] = {1, f.Dam(a[i].second)};
  }
  return a;
}

TEST_F(SyntheticTest, PedigreesCarryCrossesAndUnknownAncestors) {
  CBuiltFiles s(Data(), 0), m(Data(), 1), r(Data(), 2);
  const CBuiltFiles* files[3] = {&s, &m, &r};
  int withCross = 0, runners = 0;
  for (uint32_t n = 2; n <= r.RecordCount(); n += 7, ++runners) {
    std::vector<std::pair<int, uint32_t>> a = Ancestors(files, n);
    std::set<std::pair<int, uint32_t>> seen;
    bool cross = false;
    // The horse itself at index 0 is skipped, and so is record 1, since two unknown ancestors are
    // not a repeated one. The pair includes the file, so stallion 5 and broodmare 5 stay distinct.
    for (size_t i = 1; i < a.size(); ++i)
      if (a[i].second != 1 && !seen.insert(a[i]).second) cross = true;
    withCross += cross;
  }
  // Cross-multiplied to avoid integer division: of 1000 sampled runners, at least 301 must have a
  // repeated ancestor.
  EXPECT_GT(withCross * 100, runners * 30) << withCross << " of " << runners;
  // The oldest generations have unknown parents.
  int unknown = 0, old = 0;
  for (uint32_t n = 2; n <= s.RecordCount(); ++n) {
    // A year of 0 is left out, or it would count as older than 1930.
    if (s.Year(n) == 0 || s.Year(n) >= 1930) continue;
    ++old;
    unknown += s.Sire(n) == 1 || s.Dam(n) == 1;
  }
  EXPECT_GT(unknown, 0);
  EXPECT_LT(unknown, old);
}

TEST_F(SyntheticTest, RaceRecordsAndGradedRacesInAllTenCountries) {
  std::set<char> letters;
  size_t records = 0;
  for (const auto& e : fs::directory_iterator(*s_dir + "/seiseki")) {
    std::string das = ReadWholeFile(e.path());
    ASSERT_EQ(das.size() % 128, 0u);
    for (size_t off = 0; off < das.size(); off += 128, ++records) {
      // The ten slots of six bytes start at offset 52, so the last begins at 106. Each has a
      // length byte, 0 when empty, then up to five characters, the first being the country letter.
      for (int slot = 0; slot < 10; ++slot) {
        unsigned char len = das[off + 52 + 6 * slot];
        if (len) letters.insert(das[off + 52 + 6 * slot + 1]);
        ASSERT_LE(len, 5);
      }
    }
  }
  EXPECT_EQ(records, s_counts.raceRecords);
  EXPECT_EQ(letters, (std::set<char>{'A', 'C', 'E', 'F', 'G', 'I', 'J', 'N', 'R', 'U'}));
  EXPECT_TRUE(fs::exists(*s_dir + "/seiseki/漢.DAS"));
  std::string all;
  for (const char* f : {"AUS", "CAN", "ENG", "FRA", "GER", "IRE", "ITA", "JAP", "NEW", "USA"}) {
    std::string text = ReadWholeFile(*s_dir + "/g1/" + f + ".GRD");
    EXPECT_FALSE(text.empty()) << f;
    all += text;
  }
  // The texts are searched joined together, so each mark has to occur in at least one country, not
  // in all.
  EXPECT_NE(all.find("\x95\x73\x8F\x6F\x91\x96,"), std::string::npos);  // 不出走
  EXPECT_NE(all.find("T,1,"), std::string::npos);
  EXPECT_NE(all.find('*'), std::string::npos);
  EXPECT_NE(all.find('/'), std::string::npos);
}

TEST(SyntheticSmallTest, OneHorseStillMakesAWholeDatabase) {
  std::string dir = Build(1, 3);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(CBuiltFiles(dir + "/data", c).SlotCount(), 74u);
  fs::remove_all(dir);
  CDatabaseSet set;
  std::string error;
  // A count of 1 is the smallest accepted; 0 is refused. The counts pointer may be null.
  EXPECT_FALSE(MakeSyntheticSet(0, 1, &set, nullptr, &error));
}

}  // namespace
}  // namespace zelkova::build
