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
#include "platform/byte_source.h"

namespace zelkova {
namespace {

using namespace dbformat;

constexpr HorseCategory kFileOrder[kCategoryCount] = {kStallion, kBroodmare, kInTraining};

// The three record files of one request, closed when it ends.
class CRecordFiles {
 public:
  FamilyStatus Open(IFileOpener& opener, const std::string& dataDir) {
    for (HorseCategory c : kFileOrder) {
      m_files[c] = opener.Open(dataDir, kRecordFile[c]);
      // As for every operation, only the first file of the set tells a
      // wrong directory; a missing second or third file reads as empty.
      if (c == kStallion && !m_files[c]) return FamilyStatus::kBadDirectory;
      m_count[c] = m_files[c] ? static_cast<uint32_t>(m_files[c]->Length() / kRecordSize) : 0;
    }
    return FamilyStatus::kOk;
  }

  // Whole records in the file, as the request opened it.
  uint32_t Count(HorseCategory c) const { return m_count[c]; }
  bool Holds(HorseCategory c, uint32_t number) const {
    return number >= 1 && number <= m_count[c];
  }

  // The whole record `number` into `record`; false when it cannot be read.
  bool Read(HorseCategory c, uint32_t number, unsigned char (&record)[kRecordSize]) const {
    return Holds(c, number) &&
           m_files[c]->ReadAt(uint64_t(number - 1) * kRecordSize, record, kRecordSize) ==
               kRecordSize;
  }

  // Calls visit(number, record) for every whole record of the file, in order.
  template <class Visit>
  void Scan(HorseCategory c, Visit&& visit) const {
    if (!m_files[c]) return;
    const uint32_t count = m_count[c];
    ScanBlocks(*m_files[c], kRecordSize, [&](uint64_t offset, const uint8_t* bytes, size_t n) {
      const uint32_t first = static_cast<uint32_t>(offset / kRecordSize) + 1;
      for (size_t k = 0; (k + 1) * kRecordSize <= n; ++k) {
        // A file that grew since it was opened is read as it was.
        if (first + k > count) return false;
        visit(static_cast<uint32_t>(first + k), bytes + k * kRecordSize);
      }
      return true;
    });
  }

  // The display names of the records `numbers` of file `c`, read once each
  // in file order; numbers outside the file are left out.
  std::unordered_map<uint32_t, std::string> Names(HorseCategory c,
                                                  const std::set<uint32_t>& numbers) const {
    std::unordered_map<uint32_t, std::string> names;
    unsigned char field[kNameReadSize];
    for (uint32_t n : numbers) {
      if (!Holds(c, n)) continue;
      if (m_files[c]->ReadAt(uint64_t(n - 1) * kRecordSize + kOffLength, field, sizeof field) ==
          sizeof field)
        names.emplace(n, DisplayHorseName(NameFromField(field)));
    }
    return names;
  }

 private:
  std::unique_ptr<IByteSource> m_files[kCategoryCount];
  uint32_t m_count[kCategoryCount] = {};
};

uint32_t SireOf(const uint8_t* record) { return DecodeRecordNumber(record + kOffSire); }
uint32_t DamOf(const uint8_t* record) { return DecodeRecordNumber(record + kOffDam); }
// Positions as the document keeps them: record number 0 wraps to a
// position that is no multiple of the record size, which names no record.
uint32_t PositionOf(uint32_t number) { return (number - 1u) * kRecordSize; }
uint32_t NumberOf(uint32_t pos) { return pos % kRecordSize == 0 ? pos / kRecordSize + 1 : 0; }

bool NamedUnregistered(const uint8_t* record) {
  return NameFromField(record + kOffLength) == kUnregistered;
}

// Record 1 and the records named 未登録 stand for unknown horses.
bool CanBeParent(uint32_t number, const uint8_t* record) {
  return number >= 2 && !NamedUnregistered(record);
}

FamilyHorse HorseOf(HorseCategory c, uint32_t number, const uint8_t* record) {
  FamilyHorse h;
  h.category = c;
  h.pos = PositionOf(number);
  h.storedName = NameFromField(record + kOffLength);
  h.name = DisplayHorseName(h.storedName);
  h.year = DecodeFixed16(record + kOffYear);
  h.sire = {kStallion, PositionOf(SireOf(record)), ""};
  h.dam = {kBroodmare, PositionOf(DamOf(record)), ""};
  return h;
}


// Display names of parents by record number: those a pass kept on its way
// and those read after it.
struct ParentNames {
  std::unordered_map<uint32_t, std::string> sires, dams;
};

// The names of the parents of every horse in `horses`: those not in
// `names` already are read, each parent's record once, in file order.
void NameParents(const CRecordFiles& db, const std::vector<FamilyHorse*>& horses,
                 ParentNames names = {}) {
  std::set<uint32_t> sires, dams;
  for (const FamilyHorse* h : horses) {
    if (!names.sires.count(NumberOf(h->sire.pos))) sires.insert(NumberOf(h->sire.pos));
    if (!names.dams.count(NumberOf(h->dam.pos))) dams.insert(NumberOf(h->dam.pos));
  }
  names.sires.merge(db.Names(kStallion, sires));
  names.dams.merge(db.Names(kBroodmare, dams));
  for (FamilyHorse* h : horses) {
    // A position past the end of its file names no record: empty name.
    const auto sire = names.sires.find(NumberOf(h->sire.pos));
    const auto dam = names.dams.find(NumberOf(h->dam.pos));
    if (sire != names.sires.end()) h->sire.name = sire->second;
    if (dam != names.dams.end()) h->dam.name = dam->second;
  }
}

// Opens the record files and reads the horse at `pos` of file `c` with
// its parents' names; *parent tells whether it can be anybody's parent.
FamilyStatus OpenSubject(CRecordFiles& db, IFileOpener& files, const std::string& dataDir,
                         HorseCategory c, uint32_t pos, FamilyHorse* horse, bool* parent) {
  if (db.Open(files, dataDir) != FamilyStatus::kOk) return FamilyStatus::kBadDirectory;
  unsigned char record[kRecordSize];
  if (c < 0 || c >= kCategoryCount || !db.Read(c, NumberOf(pos), record))
    return FamilyStatus::kNoRecord;
  *horse = HorseOf(c, NumberOf(pos), record);
  *parent = CanBeParent(NumberOf(pos), record);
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

// Every record of the three files whose sire (offset kOffSire) or dam
// (kOffDam) is record `parent`. The file of their other parents is passed
// last, and the names of the other parents it meets after their offspring
// are kept on the way into *names, so that only the others are read again.
std::vector<FamilyHorse> RecordsNaming(const CRecordFiles& db, uint32_t parentOffset,
                                       uint32_t parent, ParentNames* names) {
  const bool bySire = parentOffset == kOffSire;
  const HorseCategory otherFile = bySire ? kBroodmare : kStallion;
  const uint32_t otherOffset = bySire ? kOffDam : kOffSire;
  auto& kept = bySire ? names->dams : names->sires;
  std::vector<bool> wanted(size_t(db.Count(otherFile)) + 1, false);
  std::vector<FamilyHorse> found;
  std::vector<HorseCategory> order;
  for (HorseCategory c : kFileOrder)
    if (c != otherFile) order.push_back(c);
  order.push_back(otherFile);
  for (HorseCategory c : order)
    db.Scan(c, [&](uint32_t number, const uint8_t* record) {
      if (c == otherFile && wanted[number])
        kept.emplace(number, DisplayHorseName(NameFromField(record + kOffLength)));
      if (DecodeRecordNumber(record + parentOffset) != parent) return;
      found.push_back(HorseOf(c, number, record));
      const uint32_t other = DecodeRecordNumber(record + otherOffset);
      if (other < wanted.size()) wanted[other] = true;
    });
  return found;
}

// Names the parents, sets each horse's other parent, lists twins once and
// orders the list.
void FinishList(const CRecordFiles& db, std::vector<FamilyHorse>& horses, bool otherIsDam,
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
  list.offspring = RecordsNaming(db, stallion ? kOffSire : kOffDam, NumberOf(pos), &names);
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
  const uint32_t dam = NumberOf(list.horse.dam.pos);
  unsigned char record[kRecordSize];
  if (!db.Read(kBroodmare, dam, record) || !CanBeParent(dam, record)) return list;
  const uint32_t sire = NumberOf(list.horse.sire.pos);
  const bool knownSire = db.Read(kStallion, sire, record) && CanBeParent(sire, record);
  ParentNames names;
  std::vector<FamilyHorse> out = RecordsNaming(db, kOffDam, dam, &names);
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

  CFamilyLevels(const CRecordFiles& db, uint32_t root, int depth)
      : m_dam(db.Count(kBroodmare), 0), m_level(db.Count(kBroodmare), kNone), m_depth(depth) {
    db.Scan(kBroodmare, [this](uint32_t number, const uint8_t* record) {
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
    const uint32_t number = NumberOf(child.pos);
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
  const uint32_t root = NumberOf(pos);
  const CFamilyLevels levels(db, root, family.depth);

  // The offspring of the family's mares, grouped by dam: from the stallion
  // and in-training files by their dam numbers, from the broodmare file as
  // the members the levels found (read once each, in file order), and the
  // root again where a descendant names her (a loop).
  std::map<uint32_t, std::vector<FamilyHorse>> byDam;
  for (HorseCategory c : {kStallion, kInTraining})
    db.Scan(c, [&](uint32_t number, const uint8_t* record) {
      if (levels.ParentLevel(DamOf(record)) >= 0)
        byDam[DamOf(record)].push_back(HorseOf(c, number, record));
    });
  std::set<uint32_t> mares = levels.Members();
  mares.insert(root);
  // The mares are the dams of the family's lines: their names are kept.
  ParentNames names;
  unsigned char record[kRecordSize];
  for (uint32_t number : mares) {
    if (!db.Read(kBroodmare, number, record)) continue;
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
