#include "records/family_records.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <vector>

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

// The comparison of a stored name with a shown one only changes the case
// of letters on top of the small kana (ComparedRaceName), so a record
// that matches a name has the same folded form: its small kana made
// full-size and its capitals made small, byte by byte.
struct CFold {
  CFold() {
    for (int b = 0; b < 256; ++b) {
      uint8_t f = FullSizeKana(uint8_t(b));
      if (f >= 'A' && f <= 'Z') f = static_cast<uint8_t>(f - 'A' + 'a');
      byte[b] = f;
    }
  }
  uint8_t byte[256];
};
const CFold kFold;

// A hash of a name's folded form.
uint64_t FoldedHash(const uint8_t* bytes, size_t n) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (size_t i = 0; i < n; ++i) hash = (hash ^ kFold.byte[bytes[i]]) * 1099511628211ull;
  return hash;
}

uint64_t FoldedHash(const std::string& name) {
  return FoldedHash(reinterpret_cast<const uint8_t*>(name.data()), name.size());
}

// A sieve of the names looked for in one race-record file: one bit for
// the length and a few folded bytes of each. A record whose bit is clear
// holds none of them, so that most records of a file cost a few loads;
// only the others are hashed and looked up.
class CNameSieve {
 public:
  explicit CNameSieve(size_t names) {
    // About 1 bit in 64 set: few records pass that hold no name looked for.
    while ((size_t(1) << m_nBits) < names * 64) ++m_nBits;
    m_words.assign((size_t(1) << m_nBits) / 64 + 1, 0);
  }
  void Add(const uint8_t* name, size_t length) {
    const size_t slot = Slot(name, length);
    m_words[slot / 64] |= uint64_t(1) << (slot % 64);
  }
  bool MayHold(const uint8_t* name, size_t length) const {
    const size_t slot = Slot(name, length);
    return (m_words[slot / 64] >> (slot % 64)) & 1;
  }

 private:
  // The bytes that count: the four after the first (the names of a file
  // mostly share their first byte, the file's initial), four from the
  // middle and the last four (names made of words share beginnings and
  // endings); all of a name of four bytes or fewer.
  static constexpr size_t kPart = 4;
  size_t Slot(const uint8_t* name, size_t length) const {
    const uint8_t* const f = kFold.byte;
    uint64_t key = 0, middle = 0;
    if (length > kPart) {
      // Each byte folded apart from the others, so that the loads overlap.
      const uint8_t* head = name + 1;
      const uint8_t* mid = name + length / 2 - kPart / 2;
      const uint8_t* tail = name + length - kPart;
      key = uint64_t(f[head[0]]) | uint64_t(f[head[1]]) << 8 | uint64_t(f[head[2]]) << 16 |
            uint64_t(f[head[3]]) << 24 | uint64_t(f[tail[0]]) << 32 | uint64_t(f[tail[1]]) << 40 |
            uint64_t(f[tail[2]]) << 48 | uint64_t(f[tail[3]]) << 56;
      middle = uint64_t(f[mid[0]]) | uint64_t(f[mid[1]]) << 8 | uint64_t(f[mid[2]]) << 16 |
               uint64_t(f[mid[3]]) << 24;
    } else {
      for (size_t i = 0; i < length; ++i) key |= uint64_t(f[name[i]]) << (8 * i);
    }
    const uint64_t mixed = (key ^ (middle << 8 | length) * 0xFF51AFD7ED558CCDull) *
                           0x9E3779B97F4A7C15ull;
    return size_t(mixed >> (64 - m_nBits));
  }

  int m_nBits = 12;
  std::vector<uint64_t> m_words;
};

// A horse looked for in one race-record file, by the hash of its name's
// folded form.
struct CWantedName {
  uint64_t hash;
  FamilyHorse* horse;
};

// Whether the compared form of a stored name (ComparedRaceName) is that of
// the shown name `name`: the same bytes once its small kana are made
// full-size (NormalizeSmallKana).
bool ComparesEqual(const std::string& stored, const std::string& name) {
  if (stored.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (uint8_t(stored[i]) != FullSizeKana(uint8_t(name[i]))) return false;
  return true;
}

// The horses looked for in one race-record file, ordered by the hashes of
// their names, and the byte lengths of the names: only records whose
// length byte is one of them are read further, as in the results dialog's
// scan, and of those only the ones the sieve lets through are hashed and
// looked up.
class CRaceTargets {
 public:
  explicit CRaceTargets(const std::vector<FamilyHorse*>& horses) : m_sieve(horses.size()) {
    m_wanted.reserve(horses.size());
    for (FamilyHorse* h : horses) {
      if (h->name.size() > kRaceMaxNameLength) continue;  // never stored whole
      m_wanted.push_back({FoldedHash(h->name), h});
      m_lengths.set(h->name.size());
      m_sieve.Add(reinterpret_cast<const uint8_t*>(h->name.data()), h->name.size());
    }
    std::sort(m_wanted.begin(), m_wanted.end(),
              [](const CWantedName& a, const CWantedName& b) { return a.hash < b.hash; });
    m_nPending = m_wanted.size();
  }
  bool Empty() const { return m_wanted.empty(); }

  // Looks for the horses in the `n` bytes of records of one block and
  // calls take(record, held, horse) for the first record of each; false
  // once every horse is found (the rest of the file is not read).
  template <class Take>
  bool Scan(const uint8_t* bytes, size_t n, Take&& take) {
    for (size_t at = 0; at < n; at += kRaceRecordSize) {
      const uint8_t* record = bytes + at;
      const size_t held = std::min<size_t>(kRaceRecordSize, n - at);
      const uint8_t length = record[kRaceOffNameLength];
      if (!m_lengths[length] || kRaceOffName + length > held) continue;
      if (!m_sieve.MayHold(record + kRaceOffName, length)) continue;
      const uint64_t hash = FoldedHash(record + kRaceOffName, length);
      auto horse = std::lower_bound(
          m_wanted.begin(), m_wanted.end(), hash,
          [](const CWantedName& w, uint64_t value) { return w.hash < value; });
      if (horse == m_wanted.end() || horse->hash != hash) continue;
      auto open = horse;
      while (open != m_wanted.end() && open->hash == hash && open->horse->race.found) ++open;
      if (open == m_wanted.end() || open->hash != hash) continue;  // each found already
      if (!ComparedRaceName(record, held, &m_stored)) continue;
      // The first record of a name is the horse's; later ones are passed.
      for (; horse != m_wanted.end() && horse->hash == hash; ++horse) {
        FamilyHorse* h = horse->horse;
        if (h->race.found || !ComparesEqual(m_stored, h->name)) continue;
        take(record, held, h);
        --m_nPending;
      }
      if (m_nPending == 0) return false;
    }
    return true;
  }

 private:
  std::vector<CWantedName> m_wanted;
  std::bitset<256> m_lengths;
  CNameSieve m_sieve;
  size_t m_nPending = 0;
  std::string m_stored;  // the compared form of the record looked at
};

// Joins the race figures to the horses of one request: the race-record
// files in one pass, one after the other, then the graded-race files of
// the wins found.
class CRaceJoin {
 public:
  CRaceJoin(IFileOpener& files, const std::string& raceDir, const std::string& gradedDir,
            std::vector<std::string>* unopened)
      : m_files(files), m_raceDir(raceDir), m_gradedDir(gradedDir), m_pUnopened(unopened) {}

  // The horses by the race-record file of their names.
  void ScanRaceFiles(const std::map<std::string, std::vector<FamilyHorse*>>& byFile);
  void CountGradedWins();

 private:
  void TakeBlock(const RaceResultBlock& block, FamilyHorse* horse);

  IFileOpener& m_files;
  const std::string& m_raceDir;
  const std::string& m_gradedDir;
  std::vector<std::string>* m_pUnopened;
  // The winning slots found: country letter -> race key -> the horses that
  // won it (a horse once for each such slot).
  std::map<uint8_t, std::map<std::string, std::vector<FamilyHorse*>>> m_wins;
};

void CRaceJoin::ScanRaceFiles(const std::map<std::string, std::vector<FamilyHorse*>>& byFile) {
  // Every file with a name to look for is opened first, in the order of
  // the file names, so that one pass reads them all.
  std::vector<CRaceTargets> targets;
  std::vector<std::unique_ptr<IByteSource>> sources;
  std::vector<ScanFile> files;
  for (const auto& [fileName, horses] : byFile) {
    CRaceTargets wanted(horses);
    if (wanted.Empty()) continue;
    std::unique_ptr<IByteSource> file = m_files.Open(m_raceDir, fileName);
    if (!file) {
      m_pUnopened->push_back(fileName);
      continue;
    }
    targets.push_back(std::move(wanted));
    files.push_back({file.get()});
    sources.push_back(std::move(file));
  }
  const auto take = [this](const uint8_t* record, size_t held, FamilyHorse* h) {
    TakeBlock(RaceBlockOf(record, held), h);
  };
  ScanFiles(files, kRaceRecordSize, [&](size_t f, uint64_t, const uint8_t* bytes, size_t n) {
    return targets[f].Scan(bytes, n, take);
  });
}

void CRaceJoin::TakeBlock(const RaceResultBlock& block, FamilyHorse* horse) {
  horse->race.found = true;
  horse->race.starts = block[kBlockOffCareerStarts];
  horse->race.wins = block[kBlockOffCareerWins];
  for (int s = 0; s < kGradedSlotCount; ++s) {
    const uint8_t* slot = block.data() + kGradedSlotSize * s;
    const uint8_t used = slot[kSlotOffUsedLength];
    // A malformed slot is passed over, as the results dialog does.
    if (used < kSlotMinUsedLength || used > kSlotMaxUsedLength || slot[used] != kFinishFirst)
      continue;
    const std::string key(reinterpret_cast<const char*>(slot) + kSlotOffKey, used - kSlotOffKey);
    m_wins[slot[kSlotOffCountry]][key].push_back(horse);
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
  // The file of a name follows from its first byte (RaceRecordFileName):
  // the group of each first byte is looked up once.
  std::vector<FamilyHorse*>* byFirstByte[257] = {};
  for (FamilyHorse* h : horses) {
    h->race = RaceFigures();
    std::vector<FamilyHorse*>*& group = byFirstByte[h->name.empty() ? 256 : uint8_t(h->name[0])];
    if (!group) group = &byFile[RaceRecordFileName(h->name)];
    group->push_back(h);
  }
  CRaceJoin join(files, raceDir, gradedDir, unopened);
  join.ScanRaceFiles(byFile);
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
