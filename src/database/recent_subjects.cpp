// The recent horses of the document: remembering the subject opened, and
// opening a remembered one when its records still hold the names kept.
#include "database/name_format.h"
#include "database/pedigree_doc.h"
#include "settings/recent_horses.h"

namespace zelkova {

bool CPedigreeDoc::RememberSubject(const PedigreeSubject& subject) {
  if (!OpenProFiles()) return false;
  RecentHorse horse;
  // For a pair this value takes the category's place, and pos is then a position in the stallion
  // file.
  horse.category = subject.planned ? kRecentPair : subject.category;
  horse.pos = subject.pos;
  horse.name = ReadName(subject.planned ? kStallion : subject.category, subject.pos);
  if (subject.planned) {
    horse.damPos = subject.damPos;
    horse.damName = ReadName(kBroodmare, subject.damPos);
  }
  // An empty name is the failure tested below, so the flag is not left set for later readers.
  ClearReadFailed();
  CloseProFiles();
  if (horse.name.empty() || (subject.planned && horse.damName.empty())) return false;
  return WriteRecentHorses(m_profile, WithRecentHorse(ReadRecentHorses(m_profile), horse));
}

CPedigreeDoc::RecentResult CPedigreeDoc::OpenRecentHorse(const RecentHorse& horse) {
  const PedigreeSubject subject =
      horse.IsPair() ? PedigreeSubject::Planned(horse.pos, horse.damPos)
                     : PedigreeSubject{static_cast<HorseCategory>(horse.category), horse.pos};
  if (!OpenProFiles()) return RecentResult::kFailed;
  // The position alone proves nothing once a record file has changed, so the stored names are
  // compared; a pair needs both, and the mare is read only when the stallion matches.
  const bool same =
      ReadName(horse.IsPair() ? kStallion : subject.category, horse.pos) == horse.name &&
      (!horse.IsPair() || ReadName(kBroodmare, horse.damPos) == horse.damName);
  ClearReadFailed();
  // Closed before OpenSubject and RememberSubject, which open the record files themselves.
  CloseProFiles();
  if (!same) {
    std::vector<RecentHorse> horses = ReadRecentHorses(m_profile);
    std::erase_if(horses, [&](const RecentHorse& h) { return h.SameSubject(horse); });
    WriteRecentHorses(m_profile, horses);
    return RecentResult::kStale;
  }
  if (!OpenSubject(subject)) return RecentResult::kFailed;
  // Puts the entry in front again; the horse is already shown, so the result does not alter the
  // answer.
  RememberSubject(subject);
  return RecentResult::kOpened;
}

std::string RecentHorseText(const RecentHorse& horse) {
  if (horse.IsPair())
    return PlannedFoalName(FormatHorseName(horse.name), FormatHorseName(horse.damName));
  return FormatHorseName(horse.name);
}

}  // namespace zelkova
