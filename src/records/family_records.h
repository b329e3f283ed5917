// A horse's family with the race record of every horse in it: what the
// viewer's family dialogs and zelkova-cli ask for. Each operation takes the
// directories and the horse, opens every file it reads and closes it again
// before it returns, and keeps nothing: the next request reads the files
// afresh. The lists, their order and their rules are those of
// database/family.h; here the RaceFigures of every horse are filled, the
// list's own horse (parent, horse, mare) included.
//
// Race figures: a horse's race record is the first record of the
// race-record file of its display name that holds that name (the rule of
// the results dialog). Each race-record file is scanned at most once per
// request, for all the horses whose names begin alike; each graded-race
// file at most once, for the wins of all of them. A file that cannot be
// opened leaves the figures of its horses unknown (RaceFigures::found
// false, or graded wins uncounted) and is named in unopenedFiles; it is no
// failure of the request.
//
// Failure: status kBadDirectory when the data directory holds no stallion
// file (show the wrong-directory message, CPedigreeDoc::ReportBadDirectory),
// kNoRecord when the horse's position holds no record.
#pragma once

#include <string>
#include <vector>

#include "database/family.h"

namespace zelkova {

class CPedigreeDoc;
class IFileOpener;

// Shift-JIS directories, as the document holds them.
struct FamilyDirectories {
  std::string data;         // the database files (m_strDataDir)
  std::string raceRecords;  // "<c>.DAS" (m_strSeisekiDir)
  std::string gradedRaces;  // "AUS.GRD" ... (m_strG1Dir)
};
FamilyDirectories DirectoriesOf(const CPedigreeDoc& doc);

// The operations. `files` opens the files (the file system when null; the
// benchmarks and tests give copies in memory).
OffspringList ReadOffspring(const FamilyDirectories& dirs, HorseCategory category, uint32_t pos,
                            IFileOpener* files = nullptr);
SiblingList ReadSiblings(const FamilyDirectories& dirs, HorseCategory category, uint32_t pos,
                         IFileOpener* files = nullptr);
// `depth` is held to kMinFamilyDepth..kMaxFamilyDepth.
FemaleFamily ReadFemaleFamily(const FamilyDirectories& dirs, uint32_t pos, int depth,
                              IFileOpener* files = nullptr);

// Fills the race figures of `horses` from the race-record files of
// `raceDir` and the graded-race files of `gradedDir`, as described above;
// appends each file that cannot be opened to *unopened once.
void AddRaceFigures(IFileOpener& files, const std::string& raceDir, const std::string& gradedDir,
                    const std::vector<FamilyHorse*>& horses, std::vector<std::string>* unopened);

}  // namespace zelkova
