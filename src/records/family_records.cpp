#include "records/family_records.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <utility>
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
// folded form, with a copy of the name (`length` bytes at `nameAt` of the
// request's names) and `found` once its record is met: what the scan
// compares lies in a few dense arrays, not in the horses themselves.
struct CWantedName {
  uint64_t hash;
  FamilyHorse* horse;
  uint32_t nameAt;
  uint8_t length;
  bool found;
};

// FullSizeKana of every byte.
struct CFullSize {
  CFullSize() {
    for (int b = 0; b < 256; ++b) byte[b] = FullSizeKana(uint8_t(b));
  }
  uint8_t byte[256];
};
const CFullSize kFullSize;

// Whether the compared form of a stored name (ComparedRaceName) is that of
// the shown name of `n` bytes at `name`: the same bytes once its small kana
// are made full-size (NormalizeSmallKana).
bool ComparesEqual(const std::string& stored, const uint8_t* name, size_t n) {
  if (stored.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (uint8_t(stored[i]) != kFullSize.byte[name[i]]) return false;
  return true;
}

// The horses looked for in one race-record file, ordered by the hashes of
// their names, and the byte lengths of the names: only records whose
// length byte is one of them are read further, as in the results dialog's
// scan, and of those only the ones the sieve lets through are hashed and
// looked up.
class CRaceTargets {
 public:
  // `wanted`: hash and found not yet set; `names` holds their names.
  CRaceTargets(std::vector<CWantedName> wanted, const std::string& names)
      : m_wanted(std::move(wanted)),
        m_names(reinterpret_cast<const uint8_t*>(names.data())),
        m_sieve(m_wanted.size()) {
    for (CWantedName& w : m_wanted) {
      const uint8_t* name = m_names + w.nameAt;
      w.hash = FoldedHash(name, w.length);
      w.found = false;
      m_lengths.set(w.length);
      m_sieve.Add(name, w.length);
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
      while (open != m_wanted.end() && open->hash == hash && open->found) ++open;
      if (open == m_wanted.end() || open->hash != hash) continue;  // each found already
      if (!ComparedRaceName(record, held, &m_stored)) continue;
      // The first record of a name is the horse's; later ones are passed.
      for (; horse != m_wanted.end() && horse->hash == hash; ++horse) {
        if (horse->found || !ComparesEqual(m_stored, m_names + horse->nameAt, horse->length))
          continue;
        horse->found = true;
        take(record, held, horse->horse);
        --m_nPending;
      }
      if (m_nPending == 0) return false;
    }
    return true;
  }

 private:
  std::vector<CWantedName> m_wanted;
  const uint8_t* m_names;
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

  // The horses by the race-record file of their names; their names are
  // in `names`.
  void ScanRaceFiles(std::map<std::string, std::vector<CWantedName>>& byFile,
                     const std::string& names);
  void CountGradedWins();

 private:
  void TakeBlock(const RaceResultBlock& block, FamilyHorse* horse);

  IFileOpener& m_files;
  const std::string& m_raceDir;
  const std::string& m_gradedDir;
  std::vector<std::string>* m_pUnopened;
  // A winning slot found: its country letter and race key (packed by
  // PackedKey) and the horse that won it (a horse once for each slot).
  struct CWin {
    uint8_t country;
    uint32_t key;
    FamilyHorse* horse;
  };
  std::vector<CWin> m_wins;
};

// A race key of at most three bytes as one number: its length and its
// bytes; kNoKey for a longer one, which no slot holds.
constexpr uint32_t kNoKey = 0xFFFFFFFFu;
uint32_t PackedKey(const uint8_t* bytes, size_t n) {
  if (n > kGradedSlotSize - kSlotOffKey - 1) return kNoKey;
  uint32_t key = uint32_t(n) << 24;
  for (size_t i = 0; i < n; ++i) key |= uint32_t(bytes[i]) << (8 * i);
  return key;
}

void CRaceJoin::ScanRaceFiles(std::map<std::string, std::vector<CWantedName>>& byFile,
                              const std::string& names) {
  // Every file with a name to look for is opened first, in the order of
  // the file names, so that one pass reads them all.
  std::vector<CRaceTargets> targets;
  std::vector<std::unique_ptr<IByteSource>> sources;
  std::vector<ScanFile> files;
  for (const auto& [fileName, horses] : byFile) {
    CRaceTargets wanted(std::move(horses), names);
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
    m_wins.push_back(
        {slot[kSlotOffCountry], PackedKey(slot + kSlotOffKey, used - kSlotOffKey), horse});
  }
}

void CRaceJoin::CountGradedWins() {
  std::sort(m_wins.begin(), m_wins.end(), [](const CWin& a, const CWin& b) {
    return a.country != b.country ? a.country < b.country : a.key < b.key;
  });
  for (auto country = m_wins.begin(); country != m_wins.end();) {
    const auto end = std::find_if(country, m_wins.end(),
                                  [&](const CWin& w) { return w.country != country->country; });
    const auto wins = std::exchange(country, end);
    const char* fileName = GradedRaceFileName(wins->country);
    if (!fileName) continue;  // a letter that names no file: no graded race
    const std::unique_ptr<IByteSource> file = m_files.Open(m_gradedDir, fileName);
    if (!file) {
      m_pUnopened->push_back(fileName);
      continue;
    }
    // The keys won in this country, each once, and what the first line of
    // each says: it gives the key's grade, as in the results dialog.
    std::vector<uint32_t> keys;
    for (auto w = wins; w != end; ++w)
      if (keys.empty() || keys.back() != w->key) keys.push_back(w->key);
    enum Met : uint8_t { kNotMet, kUngraded, kGraded };
    std::vector<Met> met(keys.size(), kNotMet);
    size_t open = keys.size();
    CGradedRaceReader reader(*file);
    GradedRaceLine line;
    while (open > 0 && reader.ReadLine(line)) {
      const uint32_t key =
          PackedKey(reinterpret_cast<const uint8_t*>(line.key.data()), line.key.size());
      const auto at = std::lower_bound(keys.begin(), keys.end(), key);
      if (key == kNoKey || at == keys.end() || *at != key || met[at - keys.begin()] != kNotMet)
        continue;
      const bool winGrade = line.grade >= kFirstWinGrade && line.grade <= kLastWinGrade;
      met[at - keys.begin()] = winGrade ? kGraded : kUngraded;
      --open;
    }
    size_t k = 0;
    for (auto w = wins; w != end; ++w) {
      if (w->key != keys[k]) ++k;
      if (met[k] == kGraded) ++w->horse->race.gradedWins;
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
  // is scanned once for all of them, and their names, copied in order.
  std::map<std::string, std::vector<CWantedName>> byFile;
  std::string names;
  // The file of a name follows from its first byte (RaceRecordFileName):
  // the group of each first byte is looked up once.
  std::vector<CWantedName>* byFirstByte[257] = {};
  for (FamilyHorse* h : horses) {
    h->race = RaceFigures();
    std::vector<CWantedName>*& group = byFirstByte[h->name.empty() ? 256 : uint8_t(h->name[0])];
    if (!group) group = &byFile[RaceRecordFileName(h->name)];
    if (h->name.size() > kRaceMaxNameLength) continue;  // never stored whole
    group->push_back({0, h, uint32_t(names.size()), uint8_t(h->name.size()), false});
    names += h->name;
  }
  CRaceJoin join(files, raceDir, gradedDir, unopened);
  join.ScanRaceFiles(byFile, names);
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
