#include "database/pedigree_doc.h"

#include "database/db_format.h"
#include "database/pedigree_index.h"
#include "platform/notifier.h"
#include "settings/keys.h"
#include "settings/profile.h"

namespace zelkova {

CPedigreeDoc::CPedigreeDoc(CProfile& profile, INotifier& notifier)
    : m_profile(profile), m_pNotifier(&notifier) {
  m_strDataDir = m_profile.GetProfileString(keys::kEnviron, keys::kDir, "");
  m_strTxtDir = m_profile.GetProfileString(keys::kEnviron, keys::kTxtDir, "");
  m_strSeisekiDir = m_profile.GetProfileString(keys::kEnviron, keys::kSeisekiDir, "");
  m_strG1Dir = m_profile.GetProfileString(keys::kEnviron, keys::kG1Dir, "");
}

CPedigreeDoc::~CPedigreeDoc() {
  m_profile.WriteProfileString(keys::kEnviron, keys::kDir, m_strDataDir);
  m_profile.WriteProfileString(keys::kEnviron, keys::kTxtDir, m_strTxtDir);
  m_profile.WriteProfileString(keys::kEnviron, keys::kSeisekiDir, m_strSeisekiDir);
  m_profile.WriteProfileString(keys::kEnviron, keys::kG1Dir, m_strG1Dir);
  CloseProFiles();
  CloseDatFiles();
}

bool CPedigreeDoc::SaveDirectories(const std::string& dataDir, const std::string& txtDir,
                                   const std::string& seisekiDir, const std::string& g1Dir) {
  m_strDataDir = dataDir;
  m_strTxtDir = txtDir;
  m_strSeisekiDir = seisekiDir;
  m_strG1Dir = g1Dir;
  return m_profile.WriteProfileStrings({{keys::kEnviron, keys::kDir, m_strDataDir},
                                        {keys::kEnviron, keys::kTxtDir, m_strTxtDir},
                                        {keys::kEnviron, keys::kSeisekiDir, m_strSeisekiDir},
                                        {keys::kEnviron, keys::kG1Dir, m_strG1Dir}});
}

void CPedigreeDoc::ReportBadDirectory() {
  ProgramMessageBox(*m_pNotifier, msg::kBadDirectory, MB_OK | MB_ICONEXCLAMATION);
}

const std::string& PedigreeData::SubjectName() const {
  static const std::string kNone;
  return m_aName.empty() ? kNone : m_aName[0];
}

void CPedigreeDoc::BuildSubject(const PedigreeSubject& subject, int generations) {
  m_nCategory = subject.category;
  m_nGenerations = static_cast<int16_t>(generations);
  if (subject.planned) {
    BuildPlannedPedigree(subject.pos, subject.damPos);
  } else {
    BuildPedigree(subject.pos);
  }
}

PedigreeSubject CPedigreeDoc::HistorySubject(size_t k) const {
  if (m_aHistCategory[k] == kPlannedHistory)
    return PedigreeSubject::Planned(m_aHistPos[k], k < m_aHistDamPos.size() ? m_aHistDamPos[k] : 0);
  return PedigreeSubject{static_cast<HorseCategory>(m_aHistCategory[k]), m_aHistPos[k]};
}

bool CPedigreeDoc::OpenSubject(const PedigreeSubject& subject, int generations) {
  // Open before clearing, so that a failed open keeps the history (and
  // with it Back) of the chart still shown.
  if (!OpenProFiles()) return false;
  ClearHistory();
  m_aForward.clear();
  BuildSubject(subject, generations);
  CloseProFiles();
  return true;
}

bool CPedigreeDoc::MoveToAncestor(int index) {
  if (index < 0 || size_t(index) >= m_aPos.size()) return false;
  if (index == 0 && m_bPlannedMating) return false;  // the planned foal is no record
  if (!OpenProFiles()) return false;
  m_aForward.clear();
  BuildSubject({IsSire(index) ? kStallion : kBroodmare, m_aPos[size_t(index)]},
               kChartGenerations);
  CloseProFiles();
  return true;
}

bool CPedigreeDoc::MoveToHorse(const PedigreeSubject& subject) {
  if (subject.planned || subject.category < 0 || subject.category >= dbformat::kCategoryCount)
    return false;
  if (!OpenProFiles()) return false;
  const bool held =
      subject.pos % dbformat::kRecordSize == 0 &&
      uint64_t(subject.pos) + dbformat::kRecordSize <= m_filePro[subject.category].Length();
  if (held) {
    m_aForward.clear();
    BuildSubject(subject, kChartGenerations);
  }
  CloseProFiles();
  return held;
}

bool CPedigreeDoc::GoBack() {
  const size_t n = m_aHistPos.size();
  if (n <= 1 || m_aHistCategory.size() != n) return false;
  const PedigreeSubject previous = HistorySubject(n - 2);
  // Open before the current and the previous horse leave the history, so
  // that a failed open leaves the history as it was.
  if (!OpenProFiles()) return false;
  m_aForward.push_back(HistorySubject(n - 1));
  DropLastHistory();
  DropLastHistory();
  BuildSubject(previous, kChartGenerations);  // appends the previous horse again
  CloseProFiles();
  return true;
}

bool CPedigreeDoc::BuildAndRestore(const PedigreeSubject& subject, int generations,
                                   const std::function<void()>& use) {
  if (!OpenProFiles()) return false;
  BuildSubject(subject, generations);
  if (use) use();
  DropLastHistory();  // the entry of the build for `use`
  if (!m_aHistCategory.empty() && m_aHistPos.size() == m_aHistCategory.size()) {
    BuildSubject(HistorySubject(m_aHistCategory.size() - 1), kChartGenerations);
    DropLastHistory();  // the rebuild appended the entry it restored
  }
  m_nGenerations = kChartGenerations;
  CloseProFiles();
  return true;
}

std::optional<PedigreeSubject> CPedigreeDoc::BuiltSubject() const {
  if (m_aPos.empty()) return std::nullopt;
  if (m_bPlannedMating && m_aPos.size() > 2) return PedigreeSubject::Planned(m_aPos[1], m_aPos[2]);
  return PedigreeSubject{m_nRootCategory, m_aPos[0]};
}

bool CPedigreeDoc::GoForward() {
  if (m_aForward.empty()) return false;
  if (!OpenProFiles()) return false;
  const PedigreeSubject next = m_aForward.back();
  m_aForward.pop_back();
  BuildSubject(next, kChartGenerations);
  CloseProFiles();
  return true;
}

bool CPedigreeDoc::HoldsRecord(const PedigreeSubject& subject) {
  if (subject.planned) {
    return HoldsRecord({kStallion, subject.pos}) && HoldsRecord({kBroodmare, subject.damPos});
  }
  if (subject.category < 0 || subject.category >= dbformat::kCategoryCount) return false;
  if (!OpenProFiles()) return false;
  const uint64_t length = m_filePro[subject.category].Length();
  CloseProFiles();
  return uint64_t(subject.pos) + dbformat::kRecordSize <= length;
}

}  // namespace zelkova
