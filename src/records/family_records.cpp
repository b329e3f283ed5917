#include "records/family_records.h"

#include <bitset>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "database/pedigree_doc.h"
#include "platform/byte_source.h"
#include "platform/disk_file_opener.h"
#include "records/graded_race.h"
#include "records/race_record.h"

namespace zelkova {
namespace {

// Grades of the graded-race files that make a win a graded-race win: ＧⅠ
// to ＧⅢ and 地方; grade 0 (no grade) does not.
constexpr uint8_t kFirstWinGrade = 1;
constexpr uint8_t kLastWinGrade = 4;

// A hash of a name with its small kana made full-size and its capitals
// made small. The comparison of a stored name with a shown one only changes
// the case of letters on top of the small kana, so a record that matches
// has its target's hash: only records with one of the targets' hashes are
// compared in full.
uint64_t FoldedHash(const uint8_t* bytes, size_t n) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = FullSizeKana(bytes[i]);
    if (b >= 'A' && b <= 'Z') b = static_cast<uint8_t>(b - 'A' + 'a');
    hash = (hash ^ b) * 1099511628211ull;
  }
  return hash;
}

uint64_t FoldedHash(const std::string& name) {
  return FoldedHash(reinterpret_cast<const uint8_t*>(name.data()), name.size());
}

// The horses of one race-record file that share one compared name.
struct CNameTarget {
  std::vector<FamilyHorse*> horses;
  bool found = false;
};

// Joins the race figures to the horses of one request: the race-record
// files one after the other, then the graded-race files of the wins found.
class CRaceJoin {
 public:
  CRaceJoin(IFileOpener& files, const std::string& raceDir, const std::string& gradedDir,
            std::vector<std::string>* unopened)
      : m_files(files), m_raceDir(raceDir), m_gradedDir(gradedDir), m_pUnopened(unopened) {}

  void ScanRaceFile(const std::string& fileName, const std::vector<FamilyHorse*>& horses);
  void CountGradedWins();

 private:
  void TakeBlock(const RaceResultBlock& block, const std::vector<FamilyHorse*>& horses);

  IFileOpener& m_files;
  const std::string& m_raceDir;
  const std::string& m_gradedDir;
  std::vector<std::string>* m_pUnopened;
  // The winning slots found: country letter -> race key -> the horses that
  // won it (a horse once for each such slot).
  std::map<uint8_t, std::map<std::string, std::vector<FamilyHorse*>>> m_wins;
};

void CRaceJoin::ScanRaceFile(const std::string& fileName,
                             const std::vector<FamilyHorse*>& horses) {
  // The names looked for, in the form a stored name is compared with, and
  // their byte lengths: only records whose length byte is one of them are
  // read further, as in the results dialog's scan.
  std::unordered_map<std::string, CNameTarget> targets;
  std::unordered_set<uint64_t> hashes;
  std::bitset<256> lengths;
  for (FamilyHorse* h : horses) {
    if (h->name.size() > kRaceMaxNameLength) continue;  // never stored whole
    targets[NormalizeSmallKana(h->name)].horses.push_back(h);
    hashes.insert(FoldedHash(h->name));
    lengths.set(h->name.size());
  }
  size_t pending = targets.size();
  if (pending == 0) return;
  const std::unique_ptr<IByteSource> file = m_files.Open(m_raceDir, fileName);
  if (!file) {
    m_pUnopened->push_back(fileName);
    return;
  }
  std::string stored;
  ScanBlocks(*file, kRaceRecordSize, [&](uint64_t, const uint8_t* bytes, size_t n) {
    for (size_t at = 0; at < n; at += kRaceRecordSize) {
      const uint8_t* record = bytes + at;
      const size_t held = std::min<size_t>(kRaceRecordSize, n - at);
      const uint8_t length = record[kRaceOffNameLength];
      if (!lengths.test(length) || kRaceOffName + length > held) continue;
      if (!hashes.count(FoldedHash(record + kRaceOffName, length))) continue;
      if (!ComparedRaceName(record, held, &stored)) continue;
      const auto target = targets.find(stored);
      // The first record of a name is the horse's; later ones are passed.
      if (target == targets.end() || target->second.found) continue;
      target->second.found = true;
      TakeBlock(RaceBlockOf(record, held), target->second.horses);
      if (--pending == 0) return false;  // every name found: the rest is not read
    }
    return true;
  });
}

void CRaceJoin::TakeBlock(const RaceResultBlock& block, const std::vector<FamilyHorse*>& horses) {
  for (FamilyHorse* h : horses) {
    h->race.found = true;
    h->race.starts = block[kBlockOffCareerStarts];
    h->race.wins = block[kBlockOffCareerWins];
  }
  for (int s = 0; s < kGradedSlotCount; ++s) {
    const uint8_t* slot = block.data() + kGradedSlotSize * s;
    const uint8_t used = slot[kSlotOffUsedLength];
    // A malformed slot is passed over, as the results dialog does.
    if (used < kSlotMinUsedLength || used > kSlotMaxUsedLength || slot[used] != kFinishFirst)
      continue;
    const std::string key(reinterpret_cast<const char*>(slot) + kSlotOffKey, used - kSlotOffKey);
    auto& winners = m_wins[slot[kSlotOffCountry]][key];
    winners.insert(winners.end(), horses.begin(), horses.end());
  }
}

void CRaceJoin::CountGradedWins() {
  for (auto& [country, keys] : m_wins) {
    const char* fileName = GradedRaceFileName(country);
    if (!fileName) continue;  // a letter that names no file: no graded race
    const std::unique_ptr<IByteSource> file = m_files.Open(m_gradedDir, fileName);
    if (!file) {
      m_pUnopened->push_back(fileName);
      continue;
    }
    // The first line of a key gives its grade, as in the results dialog.
    CGradedRaceReader reader(*file);
    GradedRaceLine line;
    while (!keys.empty() && reader.ReadLine(line)) {
      const auto won = keys.find(line.key);
      if (won == keys.end()) continue;
      if (line.grade >= kFirstWinGrade && line.grade <= kLastWinGrade)
        for (FamilyHorse* h : won->second) ++h->race.gradedWins;
      keys.erase(won);
    }
  }
}

void CollectNodes(std::vector<FamilyNode>& nodes, std::vector<FamilyHorse*>& out) {
  for (FamilyNode& node : nodes) {
    out.push_back(&node.horse);
    CollectNodes(node.offspring, out);
  }
}

std::vector<FamilyHorse*> Pointers(FamilyHorse& first, std::vector<FamilyHorse>& rest) {
  std::vector<FamilyHorse*> all{&first};
  for (FamilyHorse& h : rest) all.push_back(&h);
  return all;
}

// Every horse of a list: the horse it is of, then its lines.
std::vector<FamilyHorse*> HorsesOf(OffspringList& list) {
  return Pointers(list.parent, list.offspring);
}
std::vector<FamilyHorse*> HorsesOf(SiblingList& list) { return Pointers(list.horse, list.siblings); }
std::vector<FamilyHorse*> HorsesOf(FemaleFamily& family) {
  std::vector<FamilyHorse*> all{&family.mare};
  CollectNodes(family.offspring, all);
  return all;
}

// The list `collect` reads from the record files through `files` (the file
// system when null), with the race figures of all its horses.
template <class List, class Collect>
List WithRaceFigures(const FamilyDirectories& dirs, IFileOpener* files, Collect collect) {
  CDiskFileOpener disk;
  IFileOpener& opener = files ? *files : disk;
  List list = collect(opener);
  if (list.status == FamilyStatus::kOk)
    AddRaceFigures(opener, dirs.raceRecords, dirs.gradedRaces, HorsesOf(list),
                   &list.unopenedFiles);
  return list;
}

}  // namespace

FamilyDirectories DirectoriesOf(const CPedigreeDoc& doc) {
  const DocDirectories& dirs = doc.Directories();
  return {dirs.m_strDataDir, dirs.m_strSeisekiDir, dirs.m_strG1Dir};
}

void AddRaceFigures(IFileOpener& files, const std::string& raceDir, const std::string& gradedDir,
                    const std::vector<FamilyHorse*>& horses, std::vector<std::string>* unopened) {
  // The horses by the race-record file of their names, so that each file
  // is scanned once for all of them.
  std::map<std::string, std::vector<FamilyHorse*>> byFile;
  for (FamilyHorse* h : horses) {
    h->race = RaceFigures();
    byFile[RaceRecordFileName(h->name)].push_back(h);
  }
  CRaceJoin join(files, raceDir, gradedDir, unopened);
  for (const auto& [fileName, group] : byFile) join.ScanRaceFile(fileName, group);
  join.CountGradedWins();
}

OffspringList ReadOffspring(const FamilyDirectories& dirs, HorseCategory category, uint32_t pos,
                            IFileOpener* files) {
  return WithRaceFigures<OffspringList>(dirs, files, [&](IFileOpener& opener) {
    return CollectOffspring(opener, dirs.data, category, pos);
  });
}

SiblingList ReadSiblings(const FamilyDirectories& dirs, HorseCategory category, uint32_t pos,
                         IFileOpener* files) {
  return WithRaceFigures<SiblingList>(dirs, files, [&](IFileOpener& opener) {
    return CollectSiblings(opener, dirs.data, category, pos);
  });
}

FemaleFamily ReadFemaleFamily(const FamilyDirectories& dirs, uint32_t pos, int depth,
                              IFileOpener* files) {
  return WithRaceFigures<FemaleFamily>(dirs, files, [&](IFileOpener& opener) {
    return CollectFemaleFamily(opener, dirs.data, pos, depth);
  });
}

}  // namespace zelkova
