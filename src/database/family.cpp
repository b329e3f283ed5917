// The passes over the record files behind a horse's family. Each request
// opens the three files, passes over each once from start to end (in
// blocks of about 1 MiB, ScanBlocks), keeps the records that name the horse
// and then reads the names of their other parents, each record once, in
// file order. Only whole records are read; every number is checked against
// the record count before it is used.
#include "database/family.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "database/db_format.h"
#include "database/name_format.h"
#include "database/record_files.h"
#include "platform/byte_source.h"

namespace zelkova {
namespace {

using namespace dbformat;

constexpr HorseCategory kFileOrder[kCategoryCount] = {kStallion, kBroodmare, kInTraining};

// Calls visit(number, record) for every whole record of the file of `c`,
// in order, read in blocks.
template <class Visit>
void Scan(const CRecordFiles& db, HorseCategory c, Visit&& visit) {
  const IByteSource* file = db.File(c);
  if (!file) return;
  const uint32_t count = db.Count(c);
  ScanBlocks(*file, kRecordSize, [&](uint64_t offset, const uint8_t* bytes, size_t n) {
    const uint32_t first = static_cast<uint32_t>(offset / kRecordSize) + 1;
    for (size_t k = 0; (k + 1) * kRecordSize <= n; ++k) {
      // A file that grew since it was opened is read as it was.
      if (first + k > count) return false;
      visit(static_cast<uint32_t>(first + k), CRecordView(bytes + k * kRecordSize, kRecordSize));
    }
    return true;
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

// The display names of the records `numbers` of file `c`, read once each
// in file order; numbers outside the file are left out.
std::unordered_map<uint32_t, std::string> Names(CRecordFiles& db, HorseCategory c,
                                                const std::set<uint32_t>& numbers) {
  std::unordered_map<uint32_t, std::string> names;
  for (uint32_t n : numbers) {
    if (!db.Holds(c, n)) continue;
    if (const std::optional<std::string_view> name = db.Read({c, PositionOfNumber(n)}).Name())
      names.emplace(n, DisplayHorseName(std::string(*name)));
  }
  return names;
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
  std::unordered_map<uint32_t, std::string> sires, dams;
};

// The names of the parents of every horse in `horses`: those not in
// `names` already are read, each parent's record once, in file order.
void NameParents(CRecordFiles& db, const std::vector<FamilyHorse*>& horses,
                 ParentNames names = {}) {
  std::set<uint32_t> sires, dams;
  for (const FamilyHorse* h : horses) {
    const uint32_t sire = NumberOfPosition(h->sire.pos);
    const uint32_t dam = NumberOfPosition(h->dam.pos);
    if (!names.sires.count(sire)) sires.insert(sire);
    if (!names.dams.count(dam)) dams.insert(dam);
  }
  names.sires.merge(Names(db, kStallion, sires));
  names.dams.merge(Names(db, kBroodmare, dams));
  for (FamilyHorse* h : horses) {
    // A position past the end of its file names no record: empty name.
    const auto sire = names.sires.find(NumberOfPosition(h->sire.pos));
    const auto dam = names.dams.find(NumberOfPosition(h->dam.pos));
    if (sire != names.sires.end()) h->sire.name = sire->second;
    if (dam != names.dams.end()) h->dam.name = dam->second;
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
std::string TwinKey(const FamilyHorse& h) {
  std::string key = h.storedName;
  for (uint32_t v : {uint32_t(h.year), h.sire.pos, h.dam.pos})
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
  return key;
}

bool SameHorse(const FamilyHorse& a, const FamilyHorse& b) { return TwinKey(a) == TwinKey(b); }

// Lists one horse once: a record in training whose breeding record is in
// the same list goes (see the header for the rule).
void DropTwinRecords(std::vector<FamilyHorse>& horses) {
  std::unordered_set<std::string> breeding;
  for (const FamilyHorse& h : horses)
    if (h.category != kInTraining) breeding.insert(TwinKey(h));
  if (breeding.empty()) return;
  std::erase_if(horses, [&breeding](const FamilyHorse& h) {
    return h.category == kInTraining && breeding.count(TwinKey(h)) != 0;
  });
}

void SortByYear(std::vector<FamilyHorse>& horses) {
  std::sort(horses.begin(), horses.end(), [](const FamilyHorse& a, const FamilyHorse& b) {
    return std::tie(a.year, a.category, a.pos) < std::tie(b.year, b.category, b.pos);
  });
}

// Every record of the three files whose sire or dam (`link`) is record
// `parent`. The file of their other parents is passed last, and the names
// of the other parents it meets after their offspring are kept on the way
// into *names, so that only the others are read again.
std::vector<FamilyHorse> RecordsNaming(CRecordFiles& db, RecordLink link, uint32_t parent,
                                       ParentNames* names) {
  const bool bySire = link == RecordLink::kSire;
  const HorseCategory otherFile = bySire ? kBroodmare : kStallion;
  const RecordLink otherLink = bySire ? RecordLink::kDam : RecordLink::kSire;
  auto& kept = bySire ? names->dams : names->sires;
  std::vector<bool> wanted(size_t(db.Count(otherFile)) + 1, false);
  std::vector<FamilyHorse> found;
  std::vector<HorseCategory> order;
  for (HorseCategory c : kFileOrder)
    if (c != otherFile) order.push_back(c);
  order.push_back(otherFile);
  for (HorseCategory c : order)
    Scan(db, c, [&](uint32_t number, const CRecordView& record) {
      if (c == otherFile && wanted[number])
        kept.emplace(number, DisplayHorseName(StoredName(record)));
      if (*record.Number(link) != parent) return;
      found.push_back(HorseOf(c, number, record));
      const uint32_t other = *record.Number(otherLink);
      if (other < wanted.size()) wanted[other] = true;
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
    Scan(db, kBroodmare, [this](uint32_t number, const CRecordView& record) {
      m_dam[number - 1] = DamOf(record) | (CanBeParent(number, record) ? 0 : kNoChildren);
    });
    m_level[root - 1] = 0;
    for (int g = 1; g <= depth; ++g)
      for (size_t i = 0; i < m_dam.size(); ++i)
        if (m_level[i] == kNone && ParentLevel(Dam(i)) == g - 1) m_level[i] = uint8_t(g);
  }

  // The generation of the mare `number` below the root (0 the root), or
  // kNone outside the family.
  int Level(uint32_t number) const {
    return number >= 1 && number <= m_level.size() ? m_level[number - 1] : kNone;
  }
  // The generation of a dam whose offspring the family lists, or -1.
  int ParentLevel(uint32_t dam) const {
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
  for (HorseCategory c : {kStallion, kInTraining})
    Scan(db, c, [&](uint32_t number, const CRecordView& record) {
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
    names.dams.emplace(number, mare.name);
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
