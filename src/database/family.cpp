// The passes over the record files behind a horse's family. Each request
// opens the three files, passes over each once from start to end (in
// blocks of about 1 MiB, ScanBlocks), keeps the records that name the horse
// and then reads the names of their other parents, each record once, in
// file order. Only whole records are read; every number is checked against
// the record count before it is used.
#include "database/family.h"

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <utility>

#include "database/db_format.h"
#include "database/name_format.h"
#include "database/record_files.h"
#include "platform/byte_source.h"

namespace zelkova {
namespace {

using namespace dbformat;

constexpr HorseCategory kFileOrder[kCategoryCount] = {kStallion, kBroodmare, kInTraining};

// One record file of a pass, and whether it is read from its last record
// to its first.
struct FilePass {
  HorseCategory category;
  bool backward = false;
};

// Calls visit(category, number, record) for every whole record of the
// files of `passes`, one after the other, each in file order or from its
// last record to its first, read in blocks (ScanFiles).
template <class Visit>
void Scan(const CRecordFiles& db, const std::vector<FilePass>& passes, Visit&& visit) {
  std::vector<ScanFile> files;
  for (const FilePass& p : passes) files.push_back({db.File(p.category), p.backward});
  ScanFiles(files, kRecordSize, [&](size_t f, uint64_t offset, const uint8_t* bytes, size_t n) {
    const HorseCategory c = passes[f].category;
    const uint32_t count = db.Count(c);
    const uint32_t first = static_cast<uint32_t>(offset / kRecordSize) + 1;
    // A file that grew since it was opened is read as it was.
    const size_t whole = std::min<size_t>(n / kRecordSize, count >= first ? count - first + 1 : 0);
    const auto at = [&](size_t k) {
      visit(c, static_cast<uint32_t>(first + k), CRecordView(bytes + k * kRecordSize, kRecordSize));
    };
    if (passes[f].backward) {
      for (size_t k = whole; k-- > 0;) at(k);
      return true;
    }
    for (size_t k = 0; k < whole; ++k) at(k);
    return whole == n / kRecordSize;
  });
}

// The whole record `number` of file `c`; a view that holds nothing when it
// is not a whole record of the file.
CRecordView ReadWhole(CRecordFiles& db, HorseCategory c, uint32_t number) {
  if (!db.Holds(c, number)) return CRecordView();
  const CRecordView record = db.Read({c, PositionOfNumber(number)});
  return record.IsWhole() ? record : CRecordView();
}

// The stored name of a whole record.
std::string StoredName(const CRecordView& record) { return std::string(*record.Name()); }

// Display names of the records of one file by record number: those a pass
// kept on its way and those read after it, found through a hash index.
class CNameTable {
 public:
  void Add(uint32_t number, std::string name) {
    m_keys.emplace_back(number, uint32_t(m_names.size()));
    m_names.push_back(std::move(name));
    m_bSealed = false;
  }
  // Indexes the names for Find; of two names of one number the first added
  // stays.
  void Seal() {
    if (m_bSealed) return;
    m_bSealed = true;
    size_t slots = 16;
    while (slots < 2 * m_keys.size()) slots *= 2;
    m_nShift = 64 - std::countr_zero(slots);
    m_index.assign(slots, kEmpty);
    for (const auto& [number, at] : m_keys) {
      size_t s = Slot(number);
      while (m_index[s].second != kEmptyAt && m_index[s].first != number) s = (s + 1) & (slots - 1);
      if (m_index[s].second == kEmptyAt) m_index[s] = {number, at};
    }
    m_nLast = kEmptyAt;
  }
  // The name of `number`; null when none was added. After Seal.
  const std::string* Find(uint32_t number) const {
    if (m_nLast != kEmptyAt && m_nLastNumber == number) return &m_names[m_nLast];
    if (m_index.empty()) return nullptr;
    for (size_t s = Slot(number);; s = (s + 1) & (m_index.size() - 1)) {
      if (m_index[s].second == kEmptyAt) return nullptr;
      if (m_index[s].first == number) {
        // Lists name one parent again and again: it is kept at hand.
        m_nLastNumber = number;
        m_nLast = m_index[s].second;
        return &m_names[m_nLast];
      }
    }
  }

 private:
  static constexpr uint32_t kEmptyAt = 0xFFFFFFFFu;
  static constexpr std::pair<uint32_t, uint32_t> kEmpty{0, kEmptyAt};
  size_t Slot(uint32_t number) const {
    return size_t((uint64_t(number) * 0x9E3779B97F4A7C15ull) >> m_nShift);
  }

  std::vector<std::pair<uint32_t, uint32_t>> m_keys;   // number, place in m_names
  std::vector<std::pair<uint32_t, uint32_t>> m_index;  // open addressing, by Slot
  std::vector<std::string> m_names;
  int m_nShift = 60;
  bool m_bSealed = true;
  mutable uint32_t m_nLastNumber = 0;
  mutable uint32_t m_nLast = kEmptyAt;
};

// Reads the display names of the records `numbers` (ascending, each once)
// of file `c` into `names`, in file order; numbers outside the file are
// left out.
void ReadNames(CRecordFiles& db, HorseCategory c, const std::vector<uint32_t>& numbers,
               CNameTable& names) {
  for (uint32_t n : numbers) {
    if (!db.Holds(c, n)) continue;
    if (const std::optional<std::string_view> name = db.Read({c, PositionOfNumber(n)}).Name())
      names.Add(n, DisplayHorseName(std::string(*name)));
  }
  names.Seal();
}

uint32_t DamOf(const CRecordView& record) { return *record.Number(RecordLink::kDam); }

bool NamedUnregistered(const CRecordView& record) { return *record.Name() == kUnregistered; }

// Record 1 and the records named 未登録 stand for unknown horses.
bool CanBeParent(uint32_t number, const CRecordView& record) {
  return number >= 2 && !NamedUnregistered(record);
}

FamilyHorse HorseOf(HorseCategory c, uint32_t number, const CRecordView& record) {
  FamilyHorse h;
  h.category = c;
  h.pos = PositionOfNumber(number);
  h.storedName = StoredName(record);
  h.name = DisplayHorseName(h.storedName);
  h.year = *record.Year();
  h.sire = {kStallion, *record.Position(RecordLink::kSire), ""};
  h.dam = {kBroodmare, *record.Position(RecordLink::kDam), ""};
  return h;
}

// Display names of parents by record number: those a pass kept on its way
// and those read after it.
struct ParentNames {
  CNameTable sires, dams;
};

// The names of the parents of every horse in `horses`: those not in
// `names` already are read, each parent's record once, in file order.
void NameParents(CRecordFiles& db, const std::vector<FamilyHorse*>& horses,
                 ParentNames names = {}) {
  names.sires.Seal();
  names.dams.Seal();
  // The horses whose sire or dam has no name yet, and those parents.
  std::vector<FamilyHorse*> unnamed;
  std::vector<uint32_t> sires, dams;
  for (FamilyHorse* h : horses) {
    const std::string* sire = names.sires.Find(NumberOfPosition(h->sire.pos));
    const std::string* dam = names.dams.Find(NumberOfPosition(h->dam.pos));
    if (sire) h->sire.name = *sire;
    if (dam) h->dam.name = *dam;
    if (sire && dam) continue;
    unnamed.push_back(h);
    if (!sire) sires.push_back(NumberOfPosition(h->sire.pos));
    if (!dam) dams.push_back(NumberOfPosition(h->dam.pos));
  }
  if (unnamed.empty()) return;
  for (std::vector<uint32_t>* numbers : {&sires, &dams}) {
    std::sort(numbers->begin(), numbers->end());
    numbers->erase(std::unique(numbers->begin(), numbers->end()), numbers->end());
  }
  ReadNames(db, kStallion, sires, names.sires);
  ReadNames(db, kBroodmare, dams, names.dams);
  for (FamilyHorse* h : unnamed) {
    // A position past the end of its file names no record: empty name.
    if (const std::string* sire = names.sires.Find(NumberOfPosition(h->sire.pos)))
      h->sire.name = *sire;
    if (const std::string* dam = names.dams.Find(NumberOfPosition(h->dam.pos)))
      h->dam.name = *dam;
  }
}

// Opens the record files and reads the horse at `pos` of file `c` with
// its parents' names; *parent tells whether it can be anybody's parent.
FamilyStatus OpenSubject(CRecordFiles& db, IFileOpener& files, const std::string& dataDir,
                         HorseCategory c, uint32_t pos, FamilyHorse* horse, bool* parent) {
  // As for every operation, only the first file of the set tells a wrong
  // directory; a missing second or third file reads as empty.
  if (!db.Open(dataDir, FileReads::kPasses, &files)) return FamilyStatus::kBadDirectory;
  const CRecordView record = ReadWhole(db, c, NumberOfPosition(pos));
  if (!record.HoldsAny()) return FamilyStatus::kNoRecord;
  *horse = HorseOf(c, NumberOfPosition(pos), record);
  *parent = CanBeParent(NumberOfPosition(pos), record);
  NameParents(db, {horse});
  return FamilyStatus::kOk;
}

// What two records of one horse have in common: the stored name, the year
// and both parents.
bool SameHorse(const FamilyHorse& a, const FamilyHorse& b) {
  return a.storedName == b.storedName && a.year == b.year && a.sire.pos == b.sire.pos &&
         a.dam.pos == b.dam.pos;
}

uint64_t TwinHash(const FamilyHorse& h) {
  uint64_t hash = std::hash<std::string>()(h.storedName);
  for (uint64_t v : {uint64_t(h.year), uint64_t(h.sire.pos), uint64_t(h.dam.pos)})
    hash = (hash ^ v) * 0x9E3779B97F4A7C15ull;
  return hash;
}

// Lists one horse once: a record in training whose breeding record is in
// the same list goes (see the header for the rule).
void DropTwinRecords(std::vector<FamilyHorse>& horses) {
  // The breeding records by the hash of what a twin shares with them.
  std::vector<std::pair<uint64_t, uint32_t>> breeding;
  for (uint32_t i = 0; i < horses.size(); ++i)
    if (horses[i].category != kInTraining) breeding.emplace_back(TwinHash(horses[i]), i);
  if (breeding.empty()) return;
  std::sort(breeding.begin(), breeding.end());
  std::vector<bool> twin(horses.size(), false);
  for (uint32_t i = 0; i < horses.size(); ++i) {
    if (horses[i].category != kInTraining) continue;
    const uint64_t hash = TwinHash(horses[i]);
    auto at = std::lower_bound(breeding.begin(), breeding.end(), std::make_pair(hash, uint32_t(0)));
    for (; at != breeding.end() && at->first == hash && !twin[i]; ++at)
      twin[i] = SameHorse(horses[i], horses[at->second]);
  }
  size_t kept = 0;
  for (size_t i = 0; i < horses.size(); ++i)
    if (!twin[i]) {
      if (kept != i) horses[kept] = std::move(horses[i]);
      ++kept;
    }
  horses.resize(kept);
}

// Orders the horses by year, then category, then position: their keys are
// sorted, and the horses are moved along the cycles of that order, in
// place.
void SortByYear(std::vector<FamilyHorse>& horses) {
  std::vector<std::pair<uint64_t, uint32_t>> keys;
  keys.reserve(horses.size());
  for (uint32_t i = 0; i < horses.size(); ++i) {
    const FamilyHorse& h = horses[i];
    keys.emplace_back(uint64_t(h.year) << 48 | uint64_t(uint32_t(h.category) & 0xFFFF) << 32 | h.pos,
                      i);
  }
  std::sort(keys.begin(), keys.end());
  // Place k takes the horse at keys[k].second.
  std::vector<bool> placed(horses.size(), false);
  for (size_t start = 0; start < horses.size(); ++start) {
    if (placed[start]) continue;
    FamilyHorse first = std::move(horses[start]);
    size_t k = start;
    for (;;) {
      placed[k] = true;
      const size_t from = keys[k].second;
      if (from == start) break;
      horses[k] = std::move(horses[from]);
      k = from;
    }
    horses[k] = std::move(first);
  }
}

// Every record of the three files whose sire or dam (`link`) is record
// `parent`. The file of their other parents is passed last, from its end
// to its start, and the names of the other parents it meets after their
// offspring are kept on the way into *names, so that only the others are
// read again: a parent is mostly older than its offspring and stands
// before them in its file.
std::vector<FamilyHorse> RecordsNaming(CRecordFiles& db, RecordLink link, uint32_t parent,
                                       ParentNames* names) {
  const bool bySire = link == RecordLink::kSire;
  const HorseCategory otherFile = bySire ? kBroodmare : kStallion;
  const RecordLink otherLink = bySire ? RecordLink::kDam : RecordLink::kSire;
  CNameTable& kept = bySire ? names->dams : names->sires;
  std::vector<bool> wanted(size_t(db.Count(otherFile)) + 1, false);
  std::vector<FamilyHorse> found;
  // The few records that matter, out of the loop over every record.
  const auto keep = [&](uint32_t number, const CRecordView& record) __attribute__((noinline)) {
    kept.Add(number, DisplayHorseName(StoredName(record)));
  };
  const auto take = [&](HorseCategory c, uint32_t number,
                        const CRecordView& record) __attribute__((noinline)) {
    found.push_back(HorseOf(c, number, record));
    const uint32_t other = *record.Number(otherLink);
    if (other < wanted.size()) wanted[other] = true;
  };
  std::vector<FilePass> order;
  for (HorseCategory c : kFileOrder)
    if (c != otherFile) order.push_back({c});
  order.push_back({otherFile, true});
  Scan(db, order, [&](HorseCategory c, uint32_t number, const CRecordView& record) {
    if (c == otherFile && wanted[number]) keep(number, record);
    if (*record.Number(link) == parent) take(c, number, record);
  });
  return found;
}

// Names the parents, sets each horse's other parent, lists twins once and
// orders the list.
void FinishList(CRecordFiles& db, std::vector<FamilyHorse>& horses, bool otherIsDam,
                ParentNames names) {
  DropTwinRecords(horses);
  std::vector<FamilyHorse*> all;
  for (FamilyHorse& h : horses) all.push_back(&h);
  NameParents(db, all, std::move(names));
  for (FamilyHorse& h : horses) h.other = otherIsDam ? h.dam : h.sire;
  SortByYear(horses);
}

}  // namespace

OffspringCounts CountOffspring(const std::vector<FamilyHorse>& horses) {
  OffspringCounts counts;
  counts.horses = horses.size();
  for (const FamilyHorse& h : horses) {
    if (h.race.starts > 0) ++counts.starters;
    if (h.race.wins > 0) ++counts.winners;
  }
  return counts;
}

OffspringList CollectOffspring(IFileOpener& files, const std::string& dataDir,
                               HorseCategory category, uint32_t pos) {
  OffspringList list;
  CRecordFiles db;
  bool parent = false;
  list.status = OpenSubject(db, files, dataDir, category, pos, &list.parent, &parent);
  if (list.status != FamilyStatus::kOk) return list;
  // Sire and dam numbers name stallion and broodmare records only.
  if (!parent || category == kInTraining) return list;
  const bool stallion = category == kStallion;
  ParentNames names;
  const RecordLink link = stallion ? RecordLink::kSire : RecordLink::kDam;
  list.offspring = RecordsNaming(db, link, NumberOfPosition(pos), &names);
  FinishList(db, list.offspring, stallion, std::move(names));
  return list;
}

SiblingList CollectSiblings(IFileOpener& files, const std::string& dataDir,
                            HorseCategory category, uint32_t pos) {
  SiblingList list;
  CRecordFiles db;
  bool parent = false;
  list.status = OpenSubject(db, files, dataDir, category, pos, &list.horse, &parent);
  if (list.status != FamilyStatus::kOk) return list;
  const uint32_t dam = NumberOfPosition(list.horse.dam.pos);
  const CRecordView damRecord = ReadWhole(db, kBroodmare, dam);
  if (!damRecord.HoldsAny() || !CanBeParent(dam, damRecord)) return list;
  const uint32_t sire = NumberOfPosition(list.horse.sire.pos);
  const CRecordView sireRecord = ReadWhole(db, kStallion, sire);
  const bool knownSire = sireRecord.HoldsAny() && CanBeParent(sire, sireRecord);
  ParentNames names;
  std::vector<FamilyHorse> out = RecordsNaming(db, RecordLink::kDam, dam, &names);
  // The horse itself, under any of its records, is no sibling of its own.
  std::erase_if(out, [&list](const FamilyHorse& h) { return SameHorse(h, list.horse); });
  for (FamilyHorse& h : out) h.full = knownSire && h.sire.pos == list.horse.sire.pos;
  FinishList(db, out, false, std::move(names));
  list.siblings = std::move(out);
  return list;
}

namespace {

// The female family below one mare, found from one pass over the
// broodmare file that keeps every mare's dam number (4 bytes a mare, for
// this request only): the mares of each generation are then found by one
// sweep of that array in memory per generation, instead of one pass over
// the files per generation. The other two files are passed once each for
// the offspring of the family's mares in them.
class CFamilyLevels {
 public:
  static constexpr uint8_t kNone = 0xFF;

  CFamilyLevels(CRecordFiles& db, uint32_t root, int depth)
      : m_dam(db.Count(kBroodmare), 0), m_level(db.Count(kBroodmare), kNone), m_depth(depth) {
    Scan(db, {{kBroodmare}}, [this](HorseCategory, uint32_t number, const CRecordView& record) {
      m_dam[number - 1] = DamOf(record) | (CanBeParent(number, record) ? 0 : kNoChildren);
    });
    m_level[root - 1] = 0;
    // Each generation is found by one sweep in order of the mares, against
    // the few dams of the generation before (sorted, behind a filter that
    // stays in the cache), so that no sweep reads the arrays out of order.
    std::vector<uint32_t> dams;
    if (ParentOf(root)) dams.push_back(root);
    for (int g = 1; g <= depth && !dams.empty(); ++g) {
      AddParents(dams);
      std::vector<uint32_t> next;
      for (size_t i = 0; i < m_dam.size(); ++i)
        if (m_level[i] == kNone && MayBeParent(Dam(i)) &&
            std::binary_search(dams.begin(), dams.end(), Dam(i))) {
          m_level[i] = uint8_t(g);
          if (g < depth && ParentOf(uint32_t(i + 1))) next.push_back(uint32_t(i + 1));
        }
      dams = std::move(next);  // ascending, as the sweep met them
    }
  }

  // The generation of the mare `number` below the root (0 the root), or
  // kNone outside the family.
  int Level(uint32_t number) const {
    return number >= 1 && number <= m_level.size() ? m_level[number - 1] : kNone;
  }
  // The generation of a dam whose offspring the family lists, or -1.
  int ParentLevel(uint32_t dam) const {
    if (!MayBeParent(dam)) return -1;
    const int level = Level(dam);
    if (level == kNone || level >= m_depth || (m_dam[dam - 1] & kNoChildren)) return -1;
    return level;
  }
  // The dam number of mare index i (0-based).
  uint32_t Dam(size_t i) const { return m_dam[i] & ~kNoChildren; }
  // The mares of generations 1 to depth.
  std::set<uint32_t> Members() const {
    std::set<uint32_t> members;
    for (size_t i = 0; i < m_level.size(); ++i)
      if (m_level[i] != kNone && m_level[i] > 0) members.insert(uint32_t(i + 1));
    return members;
  }

 private:
  // Set in m_dam for a record that is nobody's parent (record 1, 未登録).
  static constexpr uint32_t kNoChildren = 0x80000000u;
  // A filter of the family's dams (ParentLevel >= 0): clear for most
  // other numbers, so that a pass over records rarely reads the arrays.
  static constexpr int kFilterBits = 16;
  static size_t FilterSlot(uint32_t number) {
    return size_t((uint64_t(number) * 0x9E3779B97F4A7C15ull) >> (64 - kFilterBits));
  }
  bool MayBeParent(uint32_t number) const {
    const size_t slot = FilterSlot(number);
    return (m_filter[slot / 64] >> (slot % 64)) & 1;
  }
  void AddParents(const std::vector<uint32_t>& numbers) {
    for (uint32_t n : numbers) m_filter[FilterSlot(n) / 64] |= uint64_t(1) << (FilterSlot(n) % 64);
  }
  // Whether the mare `number` of the file can have offspring listed.
  bool ParentOf(uint32_t number) const {
    return number >= 1 && number <= m_dam.size() && !(m_dam[number - 1] & kNoChildren);
  }
  std::vector<uint64_t> m_filter = std::vector<uint64_t>((size_t(1) << kFilterBits) / 64, 0);
  std::vector<uint32_t> m_dam;
  std::vector<uint8_t> m_level;
  int m_depth;
};

// Builds the nodes below mare `dam` from the children grouped by dam.
std::vector<FamilyNode> NodesBelow(uint32_t dam, uint32_t root,
                                   std::map<uint32_t, std::vector<FamilyHorse>>& byDam) {
  std::vector<FamilyNode> nodes;
  auto group = byDam.find(dam);
  if (group == byDam.end()) return nodes;
  std::vector<FamilyHorse> children = std::move(group->second);
  byDam.erase(group);
  for (FamilyHorse& child : children) {
    FamilyNode node;
    const uint32_t number = NumberOfPosition(child.pos);
    node.repeated = child.category == kBroodmare && number == root;
    if (child.category == kBroodmare && !node.repeated)
      node.offspring = NodesBelow(number, root, byDam);
    node.horse = std::move(child);
    nodes.push_back(std::move(node));
  }
  return nodes;
}

}  // namespace

FemaleFamily CollectFemaleFamily(IFileOpener& files, const std::string& dataDir, uint32_t pos,
                                 int depth) {
  FemaleFamily family;
  family.depth = std::clamp(depth, kMinFamilyDepth, kMaxFamilyDepth);
  CRecordFiles db;
  bool parent = false;
  family.status = OpenSubject(db, files, dataDir, kBroodmare, pos, &family.mare, &parent);
  if (family.status != FamilyStatus::kOk) return family;
  if (!parent) return family;
  const uint32_t root = NumberOfPosition(pos);
  const CFamilyLevels levels(db, root, family.depth);

  // The offspring of the family's mares, grouped by dam: from the stallion
  // and in-training files by their dam numbers, from the broodmare file as
  // the members the levels found (read once each, in file order), and the
  // root again where a descendant names her (a loop).
  std::map<uint32_t, std::vector<FamilyHorse>> byDam;
  Scan(db, {{kStallion}, {kInTraining}},
       [&](HorseCategory c, uint32_t number, const CRecordView& record) {
         if (levels.ParentLevel(DamOf(record)) >= 0)
           byDam[DamOf(record)].push_back(HorseOf(c, number, record));
       });
  std::set<uint32_t> mares = levels.Members();
  mares.insert(root);
  // The mares are the dams of the family's lines: their names are kept.
  ParentNames names;
  for (uint32_t number : mares) {
    const CRecordView record = ReadWhole(db, kBroodmare, number);
    if (!record.HoldsAny()) continue;
    FamilyHorse mare = HorseOf(kBroodmare, number, record);
    names.dams.Add(number, mare.name);
    if (levels.ParentLevel(DamOf(record)) >= 0) byDam[DamOf(record)].push_back(std::move(mare));
  }
  for (auto& [dam, children] : byDam) {
    DropTwinRecords(children);
    SortByYear(children);
  }
  std::vector<FamilyHorse*> all;
  for (auto& [dam, children] : byDam)
    for (FamilyHorse& h : children) all.push_back(&h);
  NameParents(db, all, std::move(names));
  for (FamilyHorse* h : all) h->other = h->sire;
  family.offspring = NodesBelow(root, root, byDam);
  return family;
}

}  // namespace zelkova
