/*
 * Keeps the shown pedigree and the browsing history in step. An operation that shows a horse opens
 * the record files, adjusts the history and the way forward, then hands over to ShowBuilt, which
 * replaces the pedigree and appends its entry. The last history entry therefore stands for the
 * pedigree on screen, and a failed open returns before either has changed. Lookups and builds for
 * outputs use the same data directory but leave the history alone. The directories come from the
 * settings at construction and go back to them at destruction.
 */
#include "database/pedigree_doc.h"

#include "database/category_files.h"
#include "database/db_format.h"
#include "database/lookup.h"
#include "database/pedigree_build.h"
#include "database/pedigree_index.h"
#include "database/record_files.h"
#include "database/sire_lines.h"
#include "platform/notifier.h"
#include "settings/keys.h"
#include "settings/profile.h"

namespace zelkova {

CPedigreeDoc::CPedigreeDoc(CProfile& profile, INotifier& notifier, IFileOpener* files)
    : m_profile(profile), m_notifier(notifier), m_pFiles(files) {
  m_dirs.m_strDataDir = m_profile.GetProfileString(keys::kEnviron, keys::kDir, "");
  m_dirs.m_strTxtDir = m_profile.GetProfileString(keys::kEnviron, keys::kTxtDir, "");
  m_dirs.m_strSeisekiDir = m_profile.GetProfileString(keys::kEnviron, keys::kSeisekiDir, "");
  m_dirs.m_strG1Dir = m_profile.GetProfileString(keys::kEnviron, keys::kG1Dir, "");
}

// The result is dropped, as a destructor has no caller to tell; SaveDirectories is the call that
// reports a failed write.
CPedigreeDoc::~CPedigreeDoc() { WriteDirectories(); }

bool CPedigreeDoc::WriteDirectories() {
  return m_profile.WriteProfileStrings({{keys::kEnviron, keys::kDir, m_dirs.m_strDataDir},
                                        {keys::kEnviron, keys::kTxtDir, m_dirs.m_strTxtDir},
                                        {keys::kEnviron, keys::kSeisekiDir, m_dirs.m_strSeisekiDir},
                                        {keys::kEnviron, keys::kG1Dir, m_dirs.m_strG1Dir}});
}

// m_dirs is set first because WriteDirectories takes its values from there. After a failed write
// the new directories stay in use, and the destructor writes them once more.
bool CPedigreeDoc::SaveDirectories(const DocDirectories& dirs) {
  m_dirs = dirs;
  return WriteDirectories();
}

void CPedigreeDoc::ReportBadDirectory() {
  ProgramMessageBox(m_notifier, msg::kBadDirectory, MB_OK | MB_ICONEXCLAMATION);
}

bool CPedigreeDoc::OpenRecordFiles(CRecordFiles& files, size_t records) {
  // A few hundred reads cost less as preads than the page faults of a new
  // mapping; a deep pedigree's thousands of reads less through a mapping.
  constexpr size_t kMappedFrom = EntryCount(kMaxGenerations) + 1;
  // The limit is EntryCount(7) + 1 = 256 records: seven generations (255) still use kPasses, eight
  // (511) use kScattered.
  const FileReads reads = records < kMappedFrom ? FileReads::kPasses : FileReads::kScattered;
  if (files.Open(m_dirs.m_strDataDir, reads, m_pFiles)) return true;
  ReportBadDirectory();
  return false;
}

// Appends without looking at what the history holds, so a caller that shows an existing entry
// again must pop it first, or it would stand there twice. The way forward is also the caller's to
// clear or keep.
void CPedigreeDoc::ShowBuilt(CRecordFiles& files, const PedigreeSubject& subject,
                             int generations) {
  m_shown = zelkova::BuildPedigree(files, subject, ClampPedigreeGenerations(generations));
  m_bReadFailed = m_shown.m_bReadFailed;
  m_aHistory.push_back({subject, m_shown.SubjectName()});
}

std::optional<PedigreeSubject> CPedigreeDoc::ShownSubject() const {
  if (!m_shown.IsBuilt()) return std::nullopt;
  return m_shown.m_subject;
}

bool CPedigreeDoc::OpenSubject(const PedigreeSubject& subject, int generations) {
  // Open before clearing, so that a failed open keeps the history (and
  // with it Back) of the chart still shown.
  CRecordFiles files;
  if (!OpenRecordFiles(files, EntryCount(ClampPedigreeGenerations(generations)))) return false;
  m_aHistory.clear();
  m_aForward.clear();
  ShowBuilt(files, subject, generations);
  return true;
}

// Both refusals come before the open, so they show no message. For a horse's own pedigree index 0
// is allowed: it takes the shown subject with its own category, not the broodmare file that the
// even index would select. Index 4, the dam of sire 1, is read from the broodmare file.
bool CPedigreeDoc::MoveToAncestor(int index, int generations) {
  if (index < 0 || size_t(index) >= m_shown.Size()) return false;
  if (index == 0 && m_shown.IsPlanned()) return false;  // the planned foal is no record
  const HorseCategory file = IsSire(index) ? kStallion : kBroodmare;
  const PedigreeSubject subject =
      index == 0 ? m_shown.m_subject : PedigreeSubject{file, m_shown.Pos(size_t(index))};
  CRecordFiles files;
  if (!OpenRecordFiles(files, EntryCount(ClampPedigreeGenerations(generations)))) return false;
  m_aForward.clear();
  ShowBuilt(files, subject, generations);
  return true;
}

bool CPedigreeDoc::MoveToHorse(const PedigreeSubject& subject, int generations) {
  if (subject.planned || subject.category < 0 || subject.category >= dbformat::kCategoryCount)
    return false;
  CRecordFiles files;
  if (!OpenRecordFiles(files, EntryCount(ClampPedigreeGenerations(generations)))) return false;
  // Holds takes a record number, not an offset: position 166 is record 3 with 83-byte records. The
  // test needs the opened files, but it still precedes every change to the history.
  const uint32_t number = dbformat::NumberOfPosition(subject.pos);
  if (!files.Holds(subject.category, number)) return false;
  m_aForward.clear();
  ShowBuilt(files, subject, generations);
  return true;
}

// With the history A, B, C, C goes to the way forward, B is popped too, and the build appends B
// again, leaving A, B. CanGoBack ensures the two entries that both pops need.
bool CPedigreeDoc::GoBack(int generations) {
  if (!CanGoBack()) return false;
  // Open before the current horse leaves the history, so that a failed
  // open leaves the history as it was.
  CRecordFiles files;
  if (!OpenRecordFiles(files, EntryCount(ClampPedigreeGenerations(generations)))) return false;
  m_aForward.push_back(m_aHistory.back().m_subject);
  m_aHistory.pop_back();
  // A copy, not a reference: the next pop destroys the entry it is taken from.
  const PedigreeSubject previous = m_aHistory.back().m_subject;
  m_aHistory.pop_back();  // the build appends it again
  ShowBuilt(files, previous, generations);
  return true;
}

// Takes the subject that Back left last. After going back from D and then C, the way forward is D,
// C, so C is shown first and D next.
bool CPedigreeDoc::GoForward(int generations) {
  if (m_aForward.empty()) return false;
  CRecordFiles files;
  if (!OpenRecordFiles(files, EntryCount(ClampPedigreeGenerations(generations)))) return false;
  const PedigreeSubject next = m_aForward.back();
  m_aForward.pop_back();
  ShowBuilt(files, next, generations);
  return true;
}

bool CPedigreeDoc::ShowGenerations(int generations) {
  if (m_aHistory.empty()) return false;
  CRecordFiles files;
  if (!OpenRecordFiles(files, EntryCount(ClampPedigreeGenerations(generations)))) return false;
  // The build appends the shown horse's entry again, with the name it
  // reads now.
  const PedigreeSubject shown = m_aHistory.back().m_subject;
  // Popped only once the files are open; ShowBuilt then puts the entry back, so the history keeps
  // its length.
  m_aHistory.pop_back();
  ShowBuilt(files, shown, generations);
  return true;
}

bool CPedigreeDoc::BuildPedigree(const PedigreeSubject& subject, int generations,
                                 Pedigree* pedigree) {
  CRecordFiles files;
  if (!OpenRecordFiles(files, EntryCount(ClampPedigreeGenerations(generations)))) return false;
  *pedigree = zelkova::BuildPedigree(files, subject, generations);
  return true;
}

bool CPedigreeDoc::ReadSireLines(const Pedigree& pedigree, const std::vector<uint32_t>& lineSires,
                                 std::vector<int>* lines) {
  CRecordFiles files;
  if (!OpenRecordFiles(files, pedigree.Size())) return false;
  *lines = NearestLineSires(files, pedigree, lineSires);
  return true;
}

// Opens with kPasses directly: `count` limits the length of the list, not the records read, so it
// could not serve as the estimate OpenRecordFiles takes.
bool CPedigreeDoc::SuggestLineSires(size_t count, std::vector<LineSireCount>* list) {
  CRecordFiles files;
  if (!files.Open(m_dirs.m_strDataDir, FileReads::kPasses, m_pFiles)) {
    ReportBadDirectory();
    return false;
  }
  *list = zelkova::SuggestLineSires(files, count);
  return true;
}

bool CPedigreeDoc::HoldsRecord(const PedigreeSubject& subject) {
  if (subject.planned) {
    // Each half is checked as a single horse and opens the files itself; the mare is not looked at
    // when the stallion's record fails.
    return HoldsRecord({kStallion, subject.pos}) && HoldsRecord({kBroodmare, subject.damPos});
  }
  if (subject.category < 0 || subject.category >= dbformat::kCategoryCount) return false;
  CRecordFiles files;
  if (!OpenRecordFiles(files)) return false;
  // The sum is taken in 64 bits. Record number 0 has position 4294967213, and adding 83 in 32 bits
  // would wrap to 0 and pass as inside the file. With 10 records (830 bytes), position 747 is the
  // last that fits.
  return uint64_t(subject.pos) + dbformat::kRecordSize <=
         uint64_t(files.Count(subject.category)) * dbformat::kRecordSize;
}

uint32_t CPedigreeDoc::FindHorse(HorseCategory category, const std::string& text,
                                 ICandidateSink& list, bool* opened) {
  // Set before the first return, so 0 with *opened true means no exact match or a category out of
  // range, and 0 with false means the files did not open.
  if (opened) *opened = true;
  if (category < 0 || category >= dbformat::kCategoryCount) return 0;
  CCategoryFiles files;
  if (!files.Open(m_dirs.m_strDataDir, category, FileReads::kScattered, m_pFiles)) {
    if (opened) *opened = false;
    ReportBadDirectory();
    return 0;
  }
  const uint32_t found = FindHorseIn(files, text, list);
  // Overwrites the flag of the previous build or lookup, so a caller must ask ReadFailed before
  // the next one.
  m_bReadFailed = files.ReadFailed();
  return found;
}

bool CPedigreeDoc::ReadHorseFacts(int category, uint32_t pos, HorseFacts& facts) const {
  return zelkova::ReadHorseFacts(m_dirs.m_strDataDir, category, pos, &facts, m_pFiles);
}

}  // namespace zelkova
