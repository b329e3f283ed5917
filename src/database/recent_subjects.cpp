// The recent horses of the document: remembering the subject opened, and
// opening a remembered one when its records still hold the names kept.
#include "database/recent_subjects.h"

#include <optional>
#include <string_view>

#include "database/name_format.h"
#include "database/pedigree_build.h"
#include "database/pedigree_doc.h"
#include "database/record_files.h"
#include "settings/recent_horses.h"

namespace zelkova {

namespace {

// The stored name at `ref`; "" when it cannot be read.
std::string StoredNameAt(CRecordFiles& files, RecordRef ref) {
  // The name is a view, so it is copied into a string that remains usable after the caller closes
  // the files.
  const std::optional<std::string_view> name = files.Read(ref).Name();
  return name ? std::string(*name) : std::string();
}

}  // namespace

bool CPedigreeDoc::RememberSubject(const PedigreeSubject& subject) {
  CRecordFiles files;
  if (!OpenRecordFiles(files)) return false;
  RecentHorse horse;
  // A pair is marked by kRecentPair in place of a category; `pos` is then the stallion's position,
  // and the name is read from the stallion file.
  horse.category = subject.planned ? kRecentPair : subject.category;
  horse.pos = subject.pos;
  horse.name = StoredNameAt(files, {subject.planned ? kStallion : subject.category, subject.pos});
  if (subject.planned) {
    horse.damPos = subject.damPos;
    horse.damName = StoredNameAt(files, {kBroodmare, subject.damPos});
  }
  files.Close();
  // An empty name stands for an unreadable record. Returning here leaves the kept list as it was,
  // and no entry is written whose empty name would later match another unreadable record.
  if (horse.name.empty() || (subject.planned && horse.damName.empty())) return false;
  return WriteRecentHorses(m_profile, WithRecentHorse(ReadRecentHorses(m_profile), horse));
}

CPedigreeDoc::RecentResult CPedigreeDoc::OpenRecentHorse(const RecentHorse& horse,
                                                         int generations) {
  const PedigreeSubject subject =
      horse.IsPair() ? PedigreeSubject::Planned(horse.pos, horse.damPos)
                     : PedigreeSubject{static_cast<HorseCategory>(horse.category), horse.pos};
  CRecordFiles files;
  if (!OpenRecordFiles(files)) return RecentResult::kFailed;
  // Compares stored names, not display names. The mare is read only for a pair whose stallion
  // still matches.
  const bool same =
      StoredNameAt(files, {horse.IsPair() ? kStallion : subject.category, horse.pos}) ==
          horse.name &&
      (!horse.IsPair() || StoredNameAt(files, {kBroodmare, horse.damPos}) == horse.damName);
  files.Close();
  if (!same) {
    std::vector<RecentHorse> horses = ReadRecentHorses(m_profile);
    std::erase_if(horses, [&](const RecentHorse& h) { return h.SameSubject(horse); });
    WriteRecentHorses(m_profile, horses);
    return RecentResult::kStale;
  }
  // OpenSubject opens the files afresh, so it can still fail after the check passed. The horse
  // moves to the front only after it is shown.
  if (!OpenSubject(subject, generations)) return RecentResult::kFailed;
  RememberSubject(subject);
  return RecentResult::kOpened;
}

std::string RecentHorseText(const RecentHorse& horse) {
  // Each name is formatted before joining, since the 28-byte cut counts display bytes: two 18-byte
  // names of two-byte characters give 38 bytes, cut to the stallion, the "×" and four characters
  // of the mare.
  if (horse.IsPair())
    return PlannedFoalName(FormatHorseName(horse.name), FormatHorseName(horse.damName));
  return FormatHorseName(horse.name);
}

}  // namespace zelkova
