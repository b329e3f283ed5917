// The six database files from one input, driven through the lookup, the
// lookups while typing (every beginning, the similar names), the pedigree
// build of 2 to 7 generations, the cross list and the pedigree
// text file. Input: NEWB0.PRO, NEWB1.PRO, NEWB2.PRO, NEWA3.DAT, NEWA4.DAT,
// NEWA5.DAT and a last part of extra typed texts, one a line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "database/candidate_sink.h"
#include "database/db_format.h"
#include "database/pedigree_doc.h"
#include "database/typed_lookup.h"
#include "fuzz_support.h"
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

void BuildAndWrite(CPedigreeDoc& doc, int category, uint32_t pos, int generations,
                   bool writeText, const std::string& txtDir) {
  doc.m_nCategory = static_cast<HorseCategory>(category);
  doc.m_nGenerations = static_cast<int16_t>(generations);
  const size_t history = doc.m_aHistPos.size();
  if (!doc.OpenProFiles()) return;
  doc.BuildPedigree(pos);
  doc.CloseProFiles();
  // Whatever the files hold, a build fills every index of its generations.
  const size_t n = (size_t(1) << (generations + 1)) - 1;
  Check(doc.m_aName.size() == n && doc.m_aYear.size() == n && doc.m_aPos.size() == n &&
        doc.m_aDupGroup.size() == n);
  Check(doc.m_aHistPos.size() == history + 1 && doc.m_aHistName.size() == history + 1 &&
        doc.m_aHistCategory.size() == history + 1);

  doc.BuildCrossList();
  for (const auto& cross : doc.m_aCross) Check(cross && !cross->m_strPattern.empty());
  doc.ClearCrossList();
  if (writeText) {
    doc.WritePedigreeText(generations % 2);
    fuzz::ClearDir(txtDir);
  }
  Check(doc.m_aCross.empty());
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
  doc.m_strDataDir = dataDir;
  doc.m_strTxtDir = txtDir;
  doc.ClearHistory();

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
  for (size_t h = 0; h < horses.size() && builds < kMaxBuilds; ++h, ++builds) {
    const int generations = 2 + int(builds % 6);
    // The text of 3 and 6 generations, in turn written and appended.
    BuildAndWrite(doc, horses[h].first, horses[h].second, generations, generations % 3 == 0,
                  txtDir);
  }
  // Moving to the last ancestor of the last pedigree, as a double-click does.
  if (!doc.m_aPos.empty()) {
    const size_t last = doc.m_aPos.size() - 1;
    BuildAndWrite(doc, last % 2 ? 0 : 1, doc.m_aPos[last], 7, true, txtDir);
  }
  return 0;
}
