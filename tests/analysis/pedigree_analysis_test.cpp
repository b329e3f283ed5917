// The analysis of a deep pedigree: hand-worked pedigrees (a full-sibling
// and a half-sibling mating, a cross on one side only, an inbred common
// ancestor) with their coefficients, sides, shares and marks; both
// coefficients over generated pedigrees against a second way of summing
// them; the ancestors known per generation; and damaged data (a loop, a
// record cut at depth twelve) that ends cleanly.
#include "analysis/pedigree_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "analysis/ancestor_graph.h"
#include "analysis/cross_analysis.h"
#include "analysis/inbreeding.h"
#include "analysis_fixture.h"
#include "database/db_format.h"
#include "database/pedigree.h"
#include "dbbuild/db_builder.h"
#include "platform/codec.h"

namespace zelkova {
namespace {

// 2^-23ths of a fraction p / q (q a power of two).
constexpr uint64_t Path(uint64_t p, uint64_t q) { return (uint64_t(1) << kPathShift) * p / q; }

// A pedigree of `generations` generations: the names given at their
// indexes, every other ancestor named after its line from the subject
// ("foal", its sire "foals", the sire's dam "foalsd", ...), so that a
// named ancestor's own ancestors are the same horses wherever it stands.
Pedigree NamedPedigree(int generations, const std::map<int, std::string>& named) {
  Pedigree pedigree;
  pedigree.m_nGenerations = generations;
  pedigree.m_nRootCategory = kInTraining;
  pedigree.m_subject = {kInTraining, 83};
  pedigree.m_aAncestor.resize(EntryCount(generations));
  for (size_t i = 0; i < pedigree.Size(); ++i) {
    const auto it = named.find(int(i));
    Ancestor& ancestor = pedigree.m_aAncestor[i];
    ancestor.m_strName = it != named.end() ? it->second
                         : i == 0          ? std::string("foal")
                                           : pedigree.Name((i - 1) / 2) + (i % 2 ? "s" : "d");
    ancestor.m_nYear = uint16_t(2000 - 5 * GenerationOfIndex(int(i)));
    ancestor.m_nPos = uint32_t(83 * (i + 1));
  }
  MarkDuplicateAncestors(pedigree);
  return pedigree;
}

const AnalysedCross* Cross(const PedigreeAnalysis& analysis, const std::string& name) {
  for (const AnalysedCross& cross : analysis.m_aCross)
    if (cross.m_strName == name) return &cross;
  return nullptr;
}

// --- Hand-worked pedigrees --------------------------------------------------

TEST(PedigreeAnalysisTest, HandWorkedCoefficientsAndMarks) {
  const struct {
    const char* what;
    int generations;
    std::map<int, std::string> named;
    uint64_t coefficient;  // 2^-23ths
    double withAncestors;
    const char* name;  // a cross and what it shows
    const char* sides;
    const char* share;
    CrossSource source;
  } cases[] = {
      // Sire and dam by P out of Q: P 2X2 and Q 2X2 add 1/8 each; the
      // paths through P's and Q's ancestors meet P or Q twice.
      {"full siblings", 6, {{3, "P"}, {5, "P"}, {4, "Q"}, {6, "Q"}}, Path(1, 4), 0.25, "P", "2S×2D",
       "50.00", CrossSource::kMating},
      {"half siblings", 6, {{3, "P"}, {5, "P"}}, Path(1, 8), 0.125, "P", "2S×2D", "50.00",
       CrossSource::kMating},
      // The sire's sire and the sire's dam by one stallion: the sire is
      // inbred, not the foal.
      {"the sire's own cross", 6, {{7, "P"}, {9, "P"}}, 0, 0.0, "P", "3S×3S", "25.00",
       CrossSource::kSire},
      {"the dam's own cross", 6, {{12, "M"}, {14, "M"}}, 0, 0.0, "M", "3D×3D", "25.00",
       CrossSource::kDam},
      // A 2X2 whose sire and dam are full siblings (by X out of Y): F_A is
      // 1/4, so 1/8 counts (1 + 1/4).
      {"an inbred common ancestor", 6,
       {{3, "A"}, {5, "A"}, {15, "X"}, {17, "X"}, {16, "Y"}, {18, "Y"},
        {23, "X"}, {25, "X"}, {24, "Y"}, {26, "Y"}},
       Path(1, 8), 0.15625, "A", "2S×2D", "50.00", CrossSource::kMating},
      // Three generations do not show A's grandparents: A is not inbred there.
      {"the same within three generations", 3,
       {{3, "A"}, {5, "A"}, {15, "X"}, {17, "X"}, {16, "Y"}, {18, "Y"},
        {23, "X"}, {25, "X"}, {24, "Y"}, {26, "Y"}},
       Path(1, 8), 0.125, "A", "2S×2D", "50.00", CrossSource::kMating},
      // A in generation 4 on the dam's side shows no parents there; the
      // pedigree shows them at A's place in generation 2: 1/32 (1 + 1/4).
      {"parents shown at another place", 4,
       {{3, "A"}, {29, "A"}, {15, "X"}, {17, "X"}, {16, "Y"}, {18, "Y"}},
       Path(1, 32), 0.0390625, "A", "2S×4D", "31.25", CrossSource::kMating},
      // Generations of ten and more, written whole.
      {"deep generations", 12, {{1023, "Z"}, {3071, "Z"}}, Path(1, 1 << 20), 1.0 / (1 << 20), "Z",
       "10S×11D", "0.146484375", CrossSource::kMating},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Pedigree pedigree = NamedPedigree(c.generations, c.named);
    const PedigreeAnalysis analysis = AnalysePedigree(pedigree, c.generations);
    EXPECT_EQ(analysis.m_nGenerations, c.generations);
    EXPECT_EQ(analysis.m_nCoefficient, c.coefficient);
    EXPECT_EQ(TreePathCoefficient(GroupsOver(pedigree, c.generations)), c.coefficient);
    EXPECT_DOUBLE_EQ(analysis.m_dAncestorCoefficient, c.withAncestors);
    const AnalysedCross* cross = Cross(analysis, c.name);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(SideFormText(*cross), Utf8ToSjis(c.sides));
    EXPECT_EQ(ExactPercentText(cross->m_nShare, kShareShift), c.share);
    EXPECT_EQ(cross->m_nSource, c.source);
  }
}

TEST(PedigreeAnalysisTest, CrossesSortedByShareWithTheirSidesAndMarks) {
  // P 2S×3S×2D (62.5 %), R 4S×3D (18.75 %), M 4D×5D (9.375 %, the dam's
  // own: the sire and the dam of the dam's dam's dam).
  const Pedigree pedigree = NamedPedigree(
      5, {{3, "P"}, {9, "P"}, {5, "P"}, {21, "R"}, {13, "R"}, {29, "M"}, {61, "M"}});
  const PedigreeAnalysis analysis = AnalysePedigree(pedigree, 5);
  ASSERT_GE(analysis.m_aCross.size(), 3u);
  const AnalysedCross& p = analysis.m_aCross[0];
  EXPECT_EQ(p.m_strName, "P");
  EXPECT_EQ(p.m_aSireSide, (std::vector<int>{2, 3}));
  EXPECT_EQ(p.m_aDamSide, (std::vector<int>{2}));
  EXPECT_EQ(p.m_nShare, 1024u + 512u + 1024u);
  EXPECT_TRUE(p.m_bMale);
  EXPECT_EQ(SideFormText(p), Utf8ToSjis("2S×3S×2D"));
  EXPECT_EQ(CrossSourceText(p.m_nSource), "");
  const AnalysedCross* r = Cross(analysis, "R");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(SideFormText(*r), Utf8ToSjis("4S×3D"));
  EXPECT_EQ(ExactPercentText(r->m_nShare, kShareShift), "18.75");
  const AnalysedCross* m = Cross(analysis, "M");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->m_aSireSide.empty());
  EXPECT_EQ(m->m_aDamSide, (std::vector<int>{4, 5}));
  EXPECT_EQ(ExactPercentText(m->m_nShare, kShareShift), "9.375");
  EXPECT_EQ(m->m_nSource, CrossSource::kDam);
  EXPECT_EQ(CrossSourceText(m->m_nSource), Utf8ToSjis("母内包"));
  EXPECT_EQ(CrossSourceText(CrossSource::kSire), Utf8ToSjis("父内包"));
  for (size_t k = 1; k < analysis.m_aCross.size(); ++k) {
    const AnalysedCross& before = analysis.m_aCross[k - 1];
    const AnalysedCross& after = analysis.m_aCross[k];
    EXPECT_TRUE(before.m_nShare > after.m_nShare ||
                (before.m_nShare == after.m_nShare && before.m_nFirstIndex < after.m_nFirstIndex))
        << k;
  }
  // The same repeated ancestors as the cross table, and no other.
  EXPECT_EQ(analysis.m_aCross.size(), CrossesOf(pedigree, 5).size());
}

TEST(PedigreeAnalysisTest, ExactPercentTexts) {
  const struct {
    uint64_t numerator;
    int shift;
    const char* text;
  } cases[] = {
      {2048, 12, "50.00"}, {384, 12, "9.375"},   {512, 12, "12.50"},      {1, 12, "0.0244140625"},
      {0, 12, "0.00"},     {4096, 12, "100.00"}, {3, 1, "150.00"},        {1, 3, "12.50"},
      {6, 12, "0.146484375"}, {12288, 12, "300.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExactPercentText(c.numerator, c.shift), c.text) << c.numerator;
}

TEST(PedigreeAnalysisTest, DeepCrossesKeepTheirSharesAndWholeGenerations) {
  // Z in generations 10 and 11, with its parents in 11 and 12; W twice in 12.
  const Pedigree pedigree = NamedPedigree(12, {{1023, "Z"}, {3071, "Z"}, {4101, "W"}, {6147, "W"}});
  const CrossList crosses = CrossesOf(pedigree, 12);
  ASSERT_EQ(crosses.size(), 4u);
  EXPECT_EQ(crosses[0]->m_strName, "Z");
  EXPECT_EQ(crosses[0]->m_strPattern, "10X11");
  EXPECT_EQ(crosses[0]->m_nBlood, HalvedBlood(10) + HalvedBlood(11));
  EXPECT_EQ(crosses[1]->m_strPattern, "11X12");
  EXPECT_EQ(crosses[3]->m_strName, "W");
  EXPECT_EQ(crosses[3]->m_strPattern, "12X12");
  EXPECT_EQ(crosses[3]->m_nBlood, 4u);
  EXPECT_EQ(HalvedBlood(8), 39);
  EXPECT_EQ(HalvedBlood(12), 2);
  EXPECT_EQ(HalvedBlood(13), 0);
  EXPECT_EQ(MakeCrossPattern(std::vector<int>{9, 10}, std::vector<int>{11, 12}), "9*10X11\xA5" "12");
}

// --- The ancestors known per generation --------------------------------------

TEST(PedigreeAnalysisTest, KnownAndDistinctAncestorsPerGeneration) {
  // Generation 2: an unreadable record (no name) at 6; generation 3: P at
  // 7 and 9, the dam's dam's parents 13 and 14 unknown (未登録).
  Pedigree pedigree = NamedPedigree(3, {{7, "P"}, {9, "P"}, {6, ""}, {13, dbformat::kUnregistered},
                                        {14, dbformat::kUnregistered}});
  const PedigreeAnalysis analysis = AnalysePedigree(pedigree, 3);
  ASSERT_EQ(analysis.m_aGeneration.size(), 3u);
  const GenerationCount& g1 = analysis.m_aGeneration[0];
  const GenerationCount& g2 = analysis.m_aGeneration[1];
  const GenerationCount& g3 = analysis.m_aGeneration[2];
  EXPECT_EQ((std::vector<uint32_t>{g1.m_nPlaces, g1.m_nKnown, g1.m_nDistinct}),
            (std::vector<uint32_t>{2, 2, 2}));
  EXPECT_EQ((std::vector<uint32_t>{g2.m_nPlaces, g2.m_nKnown, g2.m_nDistinct}),
            (std::vector<uint32_t>{4, 3, 3}));
  EXPECT_EQ((std::vector<uint32_t>{g3.m_nPlaces, g3.m_nKnown, g3.m_nDistinct}),
            (std::vector<uint32_t>{8, 6, 5}));
  EXPECT_EQ(KnownPercentText(g2), "75.00");
  EXPECT_EQ(KnownPercentText(g3), "75.00");
  EXPECT_EQ(LossPercentText(g3), "16.67");
  EXPECT_EQ(LossPercentText(g1), "0.00");
  EXPECT_EQ(LossPercentText(GenerationCount{4, 16, 0, 0}), "0.00");
  EXPECT_EQ(KnownPercentText(GenerationCount{12, 4096, 4095, 4000}), "99.98");
}

TEST(PedigreeAnalysisTest, NoPedigreeGivesAnEmptyAnalysis) {
  const PedigreeAnalysis analysis = AnalysePedigree(Pedigree(), 12);
  EXPECT_EQ(analysis.m_nGenerations, 0);
  EXPECT_TRUE(analysis.m_aCross.empty());
  EXPECT_TRUE(analysis.m_aGeneration.empty());
  EXPECT_EQ(analysis.m_nCoefficient, 0u);
  EXPECT_EQ(analysis.m_dAncestorCoefficient, 0.0);
}

// --- Generated pedigrees against a second way of summing ----------------------

// A small closed population, bred for `years` generations from a few
// founders: every foal's parents drawn from the horses of the last few
// generations, so that deep pedigrees collapse onto few horses. Horses are
// numbered in the order of birth, so parents always come first.
struct Horse {
  bool male;
  int sire;  // -1: unknown
  int dam;
};

std::vector<Horse> BreedPopulation(uint32_t seed, int years) {
  std::mt19937 random(seed);
  std::vector<Horse> horses;
  std::vector<int> stallions, mares;
  for (int k = 0; k < 12; ++k) {
    const bool male = k < 5;
    (male ? stallions : mares).push_back(int(horses.size()));
    horses.push_back({male, -1, -1});
  }
  for (int year = 0; year < years; ++year) {
    std::vector<int> colts, fillies;
    for (int k = 0; k < 14; ++k) {
      // Recent horses mostly; now and then a parent left unknown.
      const auto pick = [&](const std::vector<int>& from) {
        const size_t recent = std::min<size_t>(from.size(), 12);
        return from[from.size() - 1 - random() % recent];
      };
      const int sire = random() % 23 == 0 ? -1 : pick(stallions);
      const int dam = random() % 29 == 0 ? -1 : pick(mares);
      const bool male = k < 6;
      (male ? colts : fillies).push_back(int(horses.size()));
      horses.push_back({male, sire, dam});
    }
    stallions.insert(stallions.end(), colts.begin(), colts.end());
    mares.insert(mares.end(), fillies.begin(), fillies.end());
  }
  return horses;
}

// The pedigree of `subject` over `generations`, each horse named "h<number>".
Pedigree PedigreeOf(const std::vector<Horse>& horses, int subject, int generations,
                    std::vector<int>* horseAt) {
  Pedigree pedigree;
  pedigree.m_nGenerations = generations;
  pedigree.m_aAncestor.resize(EntryCount(generations));
  horseAt->assign(pedigree.Size(), -1);
  (*horseAt)[0] = subject;
  for (size_t i = 0; i < pedigree.Size(); ++i) {
    const int h = (*horseAt)[i];
    pedigree.m_aAncestor[i].m_strName = h < 0 ? std::string() : "h" + std::to_string(h);
    if (h < 0 || 2 * i + 2 >= pedigree.Size()) continue;
    (*horseAt)[2 * i + 1] = horses[size_t(h)].sire;
    (*horseAt)[2 * i + 2] = horses[size_t(h)].dam;
  }
  MarkDuplicateAncestors(pedigree);
  return pedigree;
}

// The coancestry of two horses by its recursion over the population: a
// horse with itself is (1 + F) / 2, F its parents' coancestry; two horses
// are the mean of the elder with each parent of the younger. A horse's
// parents count only when the pedigree shows them (it stands above its
// last generation somewhere); memoized by pair.
class CCoancestry {
 public:
  CCoancestry(const std::vector<Horse>& horses, const std::vector<bool>& parentsShown)
      : m_horses(horses), m_shown(parentsShown) {}
  double Of(int a, int b) {
    if (a < 0 || b < 0) return 0;
    if (a > b) std::swap(a, b);
    const auto key = std::make_pair(a, b);
    if (const auto it = m_memo.find(key); it != m_memo.end()) return it->second;
    double value;
    if (a == b) {
      value = 0.5 * (1 + Of(Sire(a), Dam(a)));
    } else {
      value = 0.5 * (Of(a, Sire(b)) + Of(a, Dam(b)));
    }
    m_memo[key] = value;
    return value;
  }

 private:
  int Sire(int h) const { return m_shown[size_t(h)] ? m_horses[size_t(h)].sire : -1; }
  int Dam(int h) const { return m_shown[size_t(h)] ? m_horses[size_t(h)].dam : -1; }
  const std::vector<Horse>& m_horses;
  const std::vector<bool>& m_shown;
  std::map<std::pair<int, int>, double> m_memo;
};

TEST(PedigreeAnalysisTest, GeneratedPedigreesAgreeWithASecondWayOfSumming) {
  int inbred = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    const std::vector<Horse> horses = BreedPopulation(seed, 16);
    const int subject = int(horses.size()) - 1 - int(seed % 5);
    for (int generations : {2, 5, 7, 9, 12}) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " generations " << generations);
      std::vector<int> horseAt;
      const Pedigree pedigree = PedigreeOf(horses, subject, generations, &horseAt);
      const PedigreeAnalysis analysis = AnalysePedigree(pedigree, generations);
      // The path sum over the horses' graph equals the sum over the
      // pedigree's own lines, and the cross table's within seven.
      const uint64_t lines = TreePathCoefficient(GroupsOver(pedigree, generations));
      EXPECT_EQ(analysis.m_nCoefficient, lines);
      if (generations <= kMaxGenerations) {
        EXPECT_EQ(lines >> (kPathShift - kCoefficientShift), CoefficientOf(pedigree, generations));
      }
      // The coefficient with the ancestors' inbreeding by the recursion.
      std::vector<bool> shown(horses.size(), false);
      for (size_t i = 0; i < EntryCount(generations - 1); ++i)
        if (horseAt[i] >= 0) shown[size_t(horseAt[i])] = true;
      CCoancestry coancestry(horses, shown);
      const double expected =
          coancestry.Of(horses[size_t(subject)].sire, horses[size_t(subject)].dam);
      EXPECT_NEAR(analysis.m_dAncestorCoefficient, expected, 1e-12);
      EXPECT_GE(analysis.m_dAncestorCoefficient + 1e-12, double(lines) / (1 << kPathShift));
      inbred += analysis.m_dAncestorCoefficient > double(lines) / (1 << kPathShift) + 1e-9;
    }
  }
  EXPECT_GT(inbred, 10) << "the population is inbred enough to tell the coefficients apart";
}

// --- Damaged data -----------------------------------------------------------

TEST(PedigreeAnalysisTest, LoopInAHandMadePedigreeEndsCleanly) {
  // X's sire Y, Y's sire X again, up the male line; X also the dam's sire.
  std::map<int, std::string> named;
  for (int i = 1, g = 1; g <= 8; i = 2 * i + 1, ++g) named[i] = g % 2 ? "X" : "Y";
  named[5] = "X";
  const Pedigree pedigree = NamedPedigree(8, named);
  const AncestorGraph graph = BuildAncestorGraph(pedigree, 8);
  EXPECT_TRUE(graph.m_bLoop);
  const PedigreeAnalysis analysis = AnalysePedigree(pedigree, 8);
  EXPECT_EQ(analysis.m_nCoefficient, TreePathCoefficient(GroupsOver(pedigree, 8)));
  EXPECT_GT(analysis.m_nCoefficient, 0u);
  EXPECT_TRUE(std::isfinite(analysis.m_dAncestorCoefficient));
  EXPECT_GE(analysis.m_dAncestorCoefficient, 0.0);
  EXPECT_LE(analysis.m_dAncestorCoefficient, 1.0);
  const AnalysedCross* x = Cross(analysis, "X");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->m_aSireSide, (std::vector<int>{1, 3, 5, 7}));
  EXPECT_EQ(x->m_aDamSide, (std::vector<int>{2}));
}

build::RawRecord Raw(const std::string& name, uint32_t sire, uint32_t dam) {
  build::RawRecord r;
  r.length = uint8_t(name.size());
  r.nameField = name;
  r.sire = sire;
  r.dam = dam;
  r.prev = r.next = 1;
  r.year = 2000;
  return r;
}

class DamagedAnalysisTest : public AnalysisTest {
 protected:
  void SetUp() override {
    m_strData = m_strRoot + "/data";
    std::filesystem::create_directory(m_strData);
    testing::SetDirectory(*m_pDoc, &DocDirectories::m_strDataDir, m_strData);
  }
  void Write(int category, const std::vector<build::RawRecord>& records) {
    ASSERT_TRUE(build::WriteRawRecordFile(m_strData + "/" + dbformat::kRecordFile[category],
                                          records));
  }
  Pedigree Build(int category, uint32_t number) {
    Pedigree pedigree;
    EXPECT_TRUE(m_pDoc->BuildPedigree({static_cast<HorseCategory>(category),
                                       dbformat::PositionOfNumber(number)},
                                      12, &pedigree));
    return pedigree;
  }
  std::string m_strData;
};

TEST_F(DamagedAnalysisTest, LoopThroughDamagedRecordsIsARepeatedAncestor) {
  // Stallions: x by y out of m, y by x out of m. Broodmares: m by x out of m
  // herself. The foal is by x out of m.
  const build::RawRecord unknown = Raw(dbformat::kUnregistered, 1, 1);
  Write(kStallion, {unknown, Raw("x", 3, 2), Raw("y", 2, 2)});
  Write(kBroodmare, {unknown, Raw("m", 2, 2)});
  Write(kInTraining, {unknown, Raw("foal", 2, 2)});
  const Pedigree pedigree = Build(kInTraining, 2);
  ASSERT_EQ(pedigree.m_nGenerations, 12);
  const PedigreeAnalysis analysis = AnalysePedigree(pedigree, 12);
  EXPECT_TRUE(BuildAncestorGraph(pedigree, 12).m_bLoop);
  ASSERT_EQ(analysis.m_aCross.size(), 3u);  // X, M and Y
  for (const AnalysedCross& cross : analysis.m_aCross) EXPECT_GT(cross.m_nShare, 0u);
  EXPECT_EQ(analysis.m_nCoefficient, TreePathCoefficient(GroupsOver(pedigree, 12)));
  EXPECT_TRUE(std::isfinite(analysis.m_dAncestorCoefficient));
  EXPECT_GE(analysis.m_dAncestorCoefficient, 0.0);
  EXPECT_LE(analysis.m_dAncestorCoefficient, 1.0);
  // Every place of the twelve generations holds x, y or m.
  for (const GenerationCount& count : analysis.m_aGeneration) {
    EXPECT_EQ(count.m_nKnown, count.m_nPlaces) << count.m_nGeneration;
    EXPECT_LE(count.m_nDistinct, 3u) << count.m_nGeneration;
  }
}

TEST_F(DamagedAnalysisTest, DamagedRecordAtDepthTwelveIsAnUnknownAncestor) {
  // A male line s1 ... s12 out of unknown mares; s11's dam is past the end
  // of the broodmare file and s12's record is cut before its parents.
  const build::RawRecord unknown = Raw(dbformat::kUnregistered, 1, 1);
  std::vector<build::RawRecord> stallions = {unknown};
  for (int g = 1; g <= 12; ++g)
    stallions.push_back(Raw("s" + std::to_string(g), g < 12 ? uint32_t(g + 2) : 1, g == 11 ? 999 : 1));
  Write(kStallion, stallions);
  Write(kBroodmare, {unknown});
  Write(kInTraining, {unknown, Raw("foal", 2, 1)});
  std::filesystem::resize_file(m_strData + "/NEWB0.PRO",
                               dbformat::PositionOfNumber(13) + dbformat::kOffSire);
  const Pedigree pedigree = Build(kInTraining, 2);
  EXPECT_TRUE(pedigree.m_bReadFailed);
  EXPECT_EQ(pedigree.Name(EntryCount(11)), "");  // s12's place: the first of generation 12
  EXPECT_EQ(pedigree.Name(EntryCount(10)), "S11");
  const PedigreeAnalysis analysis = AnalysePedigree(pedigree, 12);
  ASSERT_EQ(analysis.m_aGeneration.size(), 12u);
  for (int g = 1; g <= 11; ++g) EXPECT_EQ(analysis.m_aGeneration[size_t(g - 1)].m_nKnown, 1u) << g;
  EXPECT_EQ(analysis.m_aGeneration[11].m_nKnown, 0u);
  EXPECT_TRUE(analysis.m_aCross.empty());
  EXPECT_EQ(analysis.m_nCoefficient, 0u);
  EXPECT_EQ(analysis.m_dAncestorCoefficient, 0.0);
}

}  // namespace
}  // namespace zelkova
