// The six database files from one input, driven through the lookup, the
// lookups while typing (every beginning, the similar names), the pedigree
// build of 2 to 12 generations, the cross list and its analysis, the
// pedigree text file and a horse's family. Input: NEWB0.PRO, NEWB1.PRO, NEWB2.PRO, NEWA3.DAT, NEWA4.DAT,
// NEWA5.DAT and a last part of extra typed texts, one a line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "analysis/cross_analysis.h"
#include "analysis/pedigree_analysis.h"
#include "analysis/text_output.h"
#include "database/candidate_sink.h"
#include "database/db_format.h"
#include "database/family.h"
#include "database/pedigree_build.h"
#include "database/pedigree_doc.h"
#include "database/record_files.h"
#include "database/typed_lookup.h"
#include "fuzz_support.h"
#include "platform/byte_source.h"
#include "platform/disk_file_opener.h"
#include "settings/profile.h"

using namespace zelkova;

namespace {

constexpr size_t kParts = 7;
constexpr size_t kMaxTexts = 4;
constexpr size_t kMaxTextBytes = 40;
constexpr size_t kMaxBuilds = 8;

// Texts of each kind the dialog can pass, per category: the kanji key, one
// letter, two letters walked backwards, katakana with a sound mark, a
// digit, the upper-case and sign bytes without a slot, the empty text.
const char* const kTexts[3][5] = {
    {"*", "s", "sz", "\xB6\xDE", "A"},                          // ｶﾞ
    {"*", "a", "zz", "\xCA\xDE", ""},                           // ﾊﾞ
    {"*", "\xBA", "1", "~", "\x96\xA2\x93\x6F\x98\x5E"},         // ｺ, 未登録
};

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<std::string> TypedTexts(int category, std::string_view part) {
  std::vector<std::string> texts(std::begin(kTexts[category]), std::end(kTexts[category]));
  size_t added = 0;
  while (!part.empty() && added < kMaxTexts) {
    size_t end = part.find('\n');
    std::string_view line = part.substr(0, end);
    texts.emplace_back(line.substr(0, kMaxTextBytes));
    ++added;
    if (end == std::string_view::npos) break;
    part.remove_prefix(end + 1);
  }
  return texts;
}

// The build of the horse at `pos` of `category` over the record files of
// `dataDir`, its crosses and, for 3 to 7 generations, its text file.
Pedigree BuildAndWrite(CProfile& profile, const std::string& dataDir, int category, uint32_t pos,
                       int generations, bool writeText, const std::string& txtDir) {
  CRecordFiles files;
  if (!files.Open(dataDir, FileReads::kScattered)) return Pedigree();
  const Pedigree pedigree =
      BuildPedigree(files, {static_cast<HorseCategory>(category), pos}, generations);
  files.Close();
  // Whatever the files hold, a build fills every index of its generations.
  Check(pedigree.Size() == (size_t(1) << (generations + 1)) - 1);
  for (const auto& cross : CrossesOf(pedigree, generations))
    Check(cross && !cross->m_strPattern.empty());
  // The analysis ends on whatever the records hold (loops included), with
  // a coefficient of a pedigree and every generation counted.
  const PedigreeAnalysis analysis = AnalysePedigree(pedigree, generations);
  Check(analysis.m_aGeneration.size() == size_t(generations));
  Check(analysis.m_dAncestorCoefficient >= 0 && analysis.m_dAncestorCoefficient <= 1 + 1e-9);
  if (writeText) {
    WritePedigreeText(pedigree, profile, txtDir, generations % 2 != 0);
    fuzz::ClearDir(txtDir);
  }
  return pedigree;
}

size_t NodeCount(const std::vector<FamilyNode>& nodes) {
  size_t n = nodes.size();
  for (const FamilyNode& node : nodes) n += NodeCount(node.offspring);
  return n;
}

// The offspring, siblings and female family of a horse: whatever the files
// hold, no list is longer than the records, and a family holds each record
// once (the mare herself at most once more, as a repeated line).
void ReadFamily(const std::string& dataDir, int category, uint32_t pos, size_t records) {
  CDiskFileOpener files;
  const HorseCategory c = static_cast<HorseCategory>(category);
  Check(CollectOffspring(files, dataDir, c, pos).offspring.size() <= records);
  Check(CollectSiblings(files, dataDir, c, pos).siblings.size() <= records);
  Check(NodeCount(CollectFemaleFamily(files, dataDir, pos, kMaxFamilyDepth).offspring) <=
        records + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dataDir = fuzz::ScratchSubdir("data");
  static const std::string txtDir = fuzz::ScratchSubdir("txt");
  static const std::string iniPath = fuzz::ScratchDir() + "/ZELKOVA.INI";

  std::vector<std::string_view> parts = fuzz::SplitParts(data, size, kParts);
  for (int c = 0; c < dbformat::kCategoryCount; ++c) {
    fuzz::WriteFile(dataDir + "/" + dbformat::kRecordFile[c], parts[size_t(c)]);
    fuzz::WriteFile(dataDir + "/" + dbformat::kIndexFile[c], parts[size_t(3 + c)]);
  }

  // One document for the process (its destructor writes the settings
  // file); each input starts it from an empty history.
  static CProfile profile(iniPath);
  static fuzz::CSilentNotifier notifier;
  static CPedigreeDoc doc(profile, notifier);
  doc.SetDirectories({dataDir, txtDir, "", ""});

  // Lookups in every category; their results and first candidates are the
  // horses built below, with positions 0 and 83 and one past any file.
  std::vector<std::pair<int, uint32_t>> horses;
  for (int c = 0; c < dbformat::kCategoryCount; ++c) {
    horses.emplace_back(c, 0u);
    horses.emplace_back(c, dbformat::kRecordSize);
    for (const std::string& text : TypedTexts(c, parts[6])) {
      CCandidateVector list;
      const uint32_t found = doc.FindHorse(static_cast<HorseCategory>(c), text, list);
      if (found != 0) horses.emplace_back(c, found);
      for (size_t k = 0; k < list.m_lines.size() && k < 2; ++k)
        horses.emplace_back(c, list.m_lines[k].second);
      // Never more candidates than records: every walk is bounded.
      const size_t records = parts[size_t(c)].size() / dbformat::kRecordSize;
      Check(list.m_lines.size() <= records + 1);
      CCandidateVector typed;
      const LookupResult result =
          LookUpTypedName(TypedLookup{dataDir, static_cast<HorseCategory>(c), text}, typed);
      Check(result.m_status == LookupStatus::kDone || result.m_status == LookupStatus::kBadDirectory);
      Check(typed.m_lines.size() == result.m_nBeginning + result.m_nSimilar);
      // Each line a record's, at most one of them a cut last record.
      Check(typed.m_lines.size() <= records + 1);
      for (const auto& line : typed.m_lines)
        Check(line.second != 0 && line.second / dbformat::kRecordSize <= records);
    }
  }
  horses.emplace_back(0, 0xFFFFFFFFu - dbformat::kRecordSize);

  size_t builds = 0;
  Pedigree last;
  for (size_t h = 0; h < horses.size() && builds < kMaxBuilds; ++h, ++builds) {
    // Two to seven generations, and one twelve-generation build an input.
    const int generations = builds == 2 ? 12 : 2 + int(builds % 6);
    // The text of 3 and 6 generations, in turn written and appended.
    last = BuildAndWrite(profile, dataDir, horses[h].first, horses[h].second, generations,
                         generations % 3 == 0, txtDir);
  }
  size_t records = 0;
  for (int c = 0; c < dbformat::kCategoryCount; ++c)
    records += parts[size_t(c)].size() / dbformat::kRecordSize;
  for (size_t h = 0; h < horses.size() && h < kMaxBuilds; ++h)
    ReadFamily(dataDir, horses[h].first, horses[h].second, records);
  // The last ancestor of the last pedigree, as a double-click reaches it.
  if (last.IsBuilt()) {
    const size_t index = last.Size() - 1;
    BuildAndWrite(profile, dataDir, index % 2 ? 0 : 1, last.Pos(index), 7, true, txtDir);
  }
  // The document's operations on the same files.
  if (doc.OpenSubject({kInTraining, 0}) && doc.MoveToAncestor(2)) doc.GoBack();
  return 0;
}
