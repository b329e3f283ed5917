// Speed of the reads of the core on a large database: the lookup, the
// lookup while typing, the similar names, the pedigree build, the
// race-record scan and a horse's family, each beside the same core code run
// over an in-memory copy of the files (memory_db.h, memory_files.h), the
// limit it is measured against; and the twelve-generation analysis of the
// most inbred horse beside the build of the pedigree it analyses. A horse's
// family (offspring, siblings, female family) is also measured against one
// plain pass over the files it reads, with their pages in the page cache
// and dropped from it. The database directory comes from
// ZELKOVA_BENCH_DIR (made by scripts/bench.sh with zelkova-mkdb
// --synthetic 1000000).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analysis/inbreeding.h"
#include "analysis/pedigree_analysis.h"
#include "database/db_format.h"
#include "database/name_format.h"
#include "database/name_order.h"
#include "database/pedigree_build.h"
#include "database/pedigree_doc.h"
#include "database/pedigree_index.h"
#include "database/record_files.h"
#include "database/record_view.h"
#include "database/typed_lookup.h"
#include "family_subjects.h"
#include "memory_db.h"
#include "memory_files.h"
#include "platform/codec.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "quiet_notifier.h"
#include "records/family_records.h"
#include "records/race_record.h"
#include "settings/profile.h"

namespace fs = std::filesystem;
using namespace zelkova;
using namespace zelkova::bench;

namespace {

struct Setup {
  std::string dir;
  CMemoryDatabase db;
  int largest = 0;  // the category with the most records
  std::string oneChar, longest, twoForward, twoBackward, exact;
  std::string suggest;  // no name begins with it; some do once folded
  std::vector<uint32_t> subjects;  // horses in training spread over their file
  std::string raceDir, raceFile, raceSubject;
  // The family: the stallion with the most offspring, and every file of
  // the database (records, race records, graded races) in memory.
  uint32_t familySire = 0;
  size_t familyOffspring = 0;
  CMemoryFiles familyFiles;
  // The most inbred horse in training (MostInbred).
  PedigreeSubject inbred;
};

Setup* g_pSetup = nullptr;

// Record `number` of category `c` in the memory copy.
CRecordView RecordOf(const CMemoryDatabase& db, int c, uint32_t number) {
  return CRecordView(reinterpret_cast<const unsigned char*>(db.pro[c].data()) +
                         size_t(number - 1) * dbformat::kRecordSize,
                     dbformat::kRecordSize);
}

// The chain of a category in name order, from the memory copy.
std::vector<uint32_t> Chain(const CMemoryDatabase& db, int c) {
  const uint32_t count = uint32_t(db.pro[c].size() / dbformat::kRecordSize);
  std::vector<uint32_t> chain;
  uint32_t n = dbformat::DecodeRecordNumber(reinterpret_cast<const unsigned char*>(db.dat[c].data()));
  for (uint32_t i = 0; i < count && n >= 1 && n <= count; ++i) {
    chain.push_back(n);
    n = *RecordOf(db, c, n).Number(RecordLink::kNext);
    if (n == chain.front()) break;
  }
  return chain;
}

std::string NameOf(const CMemoryDatabase& db, int c, uint32_t number) {
  return std::string(*RecordOf(db, c, number).Name());
}

bool Sorted(uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 0xB1 && b <= 0xDD); }

// Picks the typed texts from the names of the largest category: the first
// byte of the longest section, of a section of middling size, and two-byte
// beginnings walked forwards and backwards within the longest section.
void ChooseTexts(Setup& s) {
  const int c = s.largest;
  std::map<uint8_t, size_t> section;
  std::map<std::string, size_t> pairs;
  const std::vector<uint32_t> chain = Chain(s.db, c);
  for (uint32_t n : chain) {
    const std::string name = NameOf(s.db, c, n);
    if (name.empty() || !Sorted(uint8_t(name[0]))) continue;
    ++section[uint8_t(name[0])];
    if (name.size() >= 2) ++pairs[name.substr(0, 2)];
  }
  std::vector<std::pair<size_t, uint8_t>> bySize;
  for (auto [b, n] : section) bySize.emplace_back(n, b);
  std::sort(bySize.begin(), bySize.end());
  s.longest = std::string(1, char(bySize.back().second));
  s.oneChar = std::string(1, char(bySize[bySize.size() / 2].second));
  size_t forward = 0, backward = 0;
  for (auto& [p, n] : pairs) {
    if (p[0] != s.longest[0]) continue;
    const bool first = InFirstHalf(uint8_t(p[1]), CharClass(uint8_t(p[0])));
    size_t& best = first ? forward : backward;
    if (n > best) {
      best = n;
      (first ? s.twoForward : s.twoBackward) = p;
    }
  }
  s.exact = NameOf(s.db, c, chain[chain.size() / 3]);
}

bool BeginsWith(const std::string& name, const std::string& text) {
  return name.compare(0, text.size(), text) == 0;
}

// The text of the similar names: a katakana name with a small kana or ｰ,
// written with large kana and without ｰ, as a user who missed them types
// it, and cut to 8 bytes; the first such name from a third of the chain on
// whose text no name begins with.
void ChooseSuggestText(Setup& s) {
  const int c = s.largest;
  const std::vector<uint32_t> chain = Chain(s.db, c);
  std::vector<std::string> names;
  for (uint32_t n : chain) names.push_back(NameOf(s.db, c, n));
  for (size_t k = chain.size() / 3; k < chain.size() && s.suggest.empty(); ++k) {
    const std::string& name = names[k];
    if (name.empty() || uint8_t(name[0]) < 0xB1 || uint8_t(name[0]) > 0xDD) continue;
    std::string typed;
    bool changed = false;
    for (char ch : name) {
      const uint8_t b = uint8_t(ch);
      static const char kLarge[] = "\xB1\xB2\xB3\xB4\xB5\xD4\xD5\xD6\xC2";  // ｱｲｳｴｵﾔﾕﾖﾂ
      if (b == 0xB0) {
        changed = true;
      } else if (b >= 0xA7 && b <= 0xAF) {
        typed += kLarge[b - 0xA7];
        changed = true;
      } else {
        typed += ch;
      }
    }
    if (!changed || typed.size() < 8) continue;
    typed.resize(8);
    bool begins = false;
    for (const std::string& other : names) begins = begins || BeginsWith(other, typed);
    if (!begins) s.suggest = typed;
  }
}

// A race-record file of 100 000 records made from the largest one of the
// database, with the horse looked for as its last record.
bool MakeRaceFile(Setup& s) {
  std::string biggest;
  uintmax_t size = 0;
  for (const auto& e : fs::directory_iterator(s.dir + "/seiseki"))
    if (e.file_size() > size) size = e.file_size(), biggest = e.path().string();
  std::ifstream in(biggest, std::ios::binary);
  const std::string records((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (records.size() < 128) return false;
  const size_t have = records.size() / 128;
  // The subject's name length is the commonest one, so many names are read.
  std::map<uint8_t, size_t> lengths;
  for (size_t k = 0; k < have; ++k) ++lengths[uint8_t(records[k * 128])];
  uint8_t common = std::max_element(lengths.begin(), lengths.end(), [](auto& a, auto& b) {
                     return a.second < b.second;
                   })->first;
  std::string subject = "s" + std::string(common - 1, 'z');
  std::string file;
  file.reserve(100000 * 128);
  for (size_t k = 0; k + 1 < 100000; ++k) file += records.substr((k % have) * 128, 128);
  std::string last(128, '\0');
  last[0] = char(subject.size());
  last.replace(1, subject.size(), subject);
  last[52 + 60] = 42;  // career starts
  file += last;
  s.raceSubject = FormatHorseName(subject);
  s.raceDir = s.dir + "/race100k";
  fs::create_directories(s.raceDir);
  const std::string path = ReadPathCandidates(s.raceDir, RaceRecordFileName(s.raceSubject)).front();
  std::ofstream(path, std::ios::binary) << file;
  s.raceFile = file;
  return true;
}

// --- The document on the files ---------------------------------------------

struct CDocFixture {
  CDocFixture() : profile(g_pSetup->dir + "/bench.ini"), doc(profile, notifier) {
    doc.SetDirectories({g_pSetup->dir + "/data", "", g_pSetup->raceDir, ""});
  }
  ~CDocFixture() { std::remove((g_pSetup->dir + "/bench.ini").c_str()); }
  CProfile profile;
  CQuietNotifier notifier;
  CPedigreeDoc doc;
};

void FindFile(benchmark::State& state, const std::string* text) {
  CDocFixture f;
  size_t lines = 0;
  for (auto _ : state) {
    CCandidateVector list;
    benchmark::DoNotOptimize(f.doc.FindHorse(static_cast<HorseCategory>(g_pSetup->largest), *text, list));
    lines = list.m_lines.size();
  }
  state.counters["candidates"] = double(lines);
}

void FindMemory(benchmark::State& state, const std::string* text) {
  size_t lines = 0;
  for (auto _ : state) {
    CCandidateVector list;
    benchmark::DoNotOptimize(FindHorseInMemory(g_pSetup->db, g_pSetup->largest, *text, list));
    lines = list.m_lines.size();
  }
  state.counters["candidates"] = double(lines);
}

// A lookup while typing of `text` in the largest category, from the files
// or (`memory`) from the memory copy.
template <LookupResult (*kLookup)(const TypedLookup&, ICandidateSink&, std::stop_token)>
void Typed(benchmark::State& state, const std::string* text, bool memory) {
  const TypedLookup lookup{g_pSetup->dir + "/data", static_cast<HorseCategory>(g_pSetup->largest),
                           *text, memory ? &g_pSetup->db : nullptr};
  size_t lines = 0;
  for (auto _ : state) {
    CCandidateVector list;
    benchmark::DoNotOptimize(kLookup(lookup, list, {}));
    lines = list.m_lines.size();
  }
  state.counters["lines"] = double(lines);
}
template <LookupResult (*kLookup)(const TypedLookup&, ICandidateSink&, std::stop_token)>
void TypedFile(benchmark::State& state, const std::string* text) {
  Typed<kLookup>(state, text, false);
}
template <LookupResult (*kLookup)(const TypedLookup&, ICandidateSink&, std::stop_token)>
void TypedMemory(benchmark::State& state, const std::string* text) {
  Typed<kLookup>(state, text, true);
}

// The next of the subjects in training, spread over their file.
PedigreeSubject NextSubject(size_t* k) {
  return {kInTraining, g_pSetup->subjects[(*k)++ % g_pSetup->subjects.size()]};
}

// BuildPedigree over the record files opened once, from disk (mapped, as
// the document opens them) or from the memory copy.
void Build(benchmark::State& state, int generations, bool memory) {
  CRecordFiles files;
  if (!files.Open(g_pSetup->dir + "/data", FileReads::kScattered,
                  memory ? &g_pSetup->db : nullptr))
    return state.SkipWithError("the record files cannot be opened");
  size_t k = 0;
  for (auto _ : state) {
    const Pedigree pedigree = BuildPedigree(files, NextSubject(&k), generations);
    benchmark::DoNotOptimize(pedigree.m_aAncestor.data());
  }
  state.counters["ancestors"] = double(EntryCount(generations));
}
void BuildFile(benchmark::State& state, int generations) { Build(state, generations, false); }
void BuildMemory(benchmark::State& state, int generations) { Build(state, generations, true); }

// One output's build as the document makes it: the record files opened,
// the pedigree built, the files closed.
void BuildOperation(benchmark::State& state, int generations, bool memory) {
  CProfile profile(g_pSetup->dir + "/bench.ini");
  CQuietNotifier notifier;
  CPedigreeDoc doc(profile, notifier, memory ? &g_pSetup->db : nullptr);
  doc.SetDirectories({g_pSetup->dir + "/data", "", "", ""});
  size_t k = 0;
  for (auto _ : state) {
    Pedigree pedigree;
    if (!doc.BuildPedigree(NextSubject(&k), generations, &pedigree))
      return state.SkipWithError("the record files cannot be opened");
    benchmark::DoNotOptimize(pedigree.m_aAncestor.data());
  }
}
void OperationFile(benchmark::State& state, int generations) {
  BuildOperation(state, generations, false);
}
void OperationMemory(benchmark::State& state, int generations) {
  BuildOperation(state, generations, true);
}

void RaceFile(benchmark::State& state) {
  CDocFixture f;
  for (auto _ : state) {
    RaceResultBlock block{};
    if (!FindRaceRecord(f.doc, g_pSetup->raceSubject, block))
      state.SkipWithError("race record not found");
    benchmark::DoNotOptimize(block.data());
  }
}

void RaceMemory(benchmark::State& state) {
  for (auto _ : state) {
    RaceResultBlock block{};
    if (!FindRaceRecordInMemory(g_pSetup->raceFile, g_pSetup->raceSubject, block))
      state.SkipWithError("race record not found");
    benchmark::DoNotOptimize(block.data());
  }
}

// The most inbred horse in training: of the 16 with the highest
// coefficient over the chart's five generations (every horse in training
// built from the memory copy), the one with the highest over twelve.
PedigreeSubject MostInbred(CMemoryDatabase& db, uint64_t* coefficient) {
  CRecordFiles files;
  if (!files.Open("", FileReads::kScattered, &db)) return {};
  std::vector<std::pair<uint64_t, uint32_t>> byFive;
  const uint32_t training = uint32_t(db.pro[kInTraining].size() / dbformat::kRecordSize);
  for (uint32_t number = 2; number <= training; ++number) {
    const PedigreeSubject subject{kInTraining, dbformat::PositionOfNumber(number)};
    byFive.emplace_back(CoefficientOf(BuildPedigree(files, subject, 5), 5), subject.pos);
  }
  const size_t shortlist = std::min<size_t>(16, byFive.size());
  std::partial_sort(byFive.begin(), byFive.begin() + ptrdiff_t(shortlist), byFive.end(),
                    [](const auto& a, const auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
  PedigreeSubject best{kInTraining, 0};
  *coefficient = 0;
  for (size_t k = 0; k < shortlist; ++k) {
    const PedigreeSubject subject{kInTraining, byFive[k].second};
    const uint64_t twelve = PathCoefficientOf(BuildPedigree(files, subject, 12), 12);
    if (best.pos == 0 || twelve > *coefficient) best = subject, *coefficient = twelve;
  }
  return best;
}

// The build of the most inbred horse's twelve generations over the record
// files opened once, mapped as the document opens them for a deep build.
void InbredBuild(benchmark::State& state) {
  CRecordFiles files;
  if (!files.Open(g_pSetup->dir + "/data", FileReads::kScattered, nullptr))
    return state.SkipWithError("the record files cannot be opened");
  for (auto _ : state) {
    const Pedigree pedigree = BuildPedigree(files, g_pSetup->inbred, kMaxAnalysisGenerations);
    benchmark::DoNotOptimize(pedigree.m_aAncestor.data());
  }
}

// The analysis of that pedigree: crosses, both coefficients, the
// ancestors known per generation.
void InbredAnalysis(benchmark::State& state) {
  CRecordFiles files;
  if (!files.Open(g_pSetup->dir + "/data", FileReads::kScattered, nullptr))
    return state.SkipWithError("the record files cannot be opened");
  const Pedigree pedigree = BuildPedigree(files, g_pSetup->inbred, kMaxAnalysisGenerations);
  PedigreeAnalysis analysis;
  for (auto _ : state) {
    analysis = AnalysePedigree(pedigree, kMaxAnalysisGenerations);
    benchmark::DoNotOptimize(analysis.m_aCross.data());
  }
  state.counters["crosses"] = double(analysis.m_aCross.size());
  state.counters["percent"] = double(analysis.m_nCoefficient) * 100 / double(uint64_t(1) << kPathShift);
  state.counters["percent_fa"] = analysis.m_dAncestorCoefficient * 100;
}

// The analysis of the twelve generations of horses spread over the file.
void SpreadAnalysis(benchmark::State& state) {
  CRecordFiles files;
  if (!files.Open(g_pSetup->dir + "/data", FileReads::kScattered, nullptr))
    return state.SkipWithError("the record files cannot be opened");
  std::vector<Pedigree> pedigrees;
  for (size_t k = 0; k < 16; ++k)
    pedigrees.push_back(BuildPedigree(files, {kInTraining, g_pSetup->subjects[k * 16]}, 12));
  size_t k = 0;
  for (auto _ : state) {
    const PedigreeAnalysis analysis = AnalysePedigree(pedigrees[k++ % pedigrees.size()], 12);
    benchmark::DoNotOptimize(analysis.m_aCross.data());
  }
}

FamilyDirectories BenchDirectories() {
  return {g_pSetup->dir + "/data", g_pSetup->dir + "/seiseki", g_pSetup->dir + "/g1"};
}

// --- A horse's family against one plain pass over the files it reads -------

// The disk, noting every file a request opens (by directory and name).
class CNotingOpener : public IFileOpener {
 public:
  std::unique_ptr<IByteSource> Open(const std::string& dir, const std::string& name) override {
    std::unique_ptr<IByteSource> file = m_disk.Open(dir, name);
    if (file) opened.emplace(dir, name);
    return file;
  }
  std::set<std::pair<std::string, std::string>> opened;

 private:
  CDiskFileOpener m_disk;
};

// One request of the family dialogs and zelkova-cli: its read, which gives
// the lines it lists (or -1 when a file of the family cannot be read), and
// the files it opens.
struct FamilyRequest {
  std::function<long(IFileOpener*)> read;
  std::set<std::pair<std::string, std::string>> files;
};

template <class List>
long Lines(const List& list, size_t lines) {
  return list.status == FamilyStatus::kOk && list.unopenedFiles.empty() ? long(lines) : -1;
}

size_t CountNodes(const std::vector<FamilyNode>& nodes) {
  size_t n = nodes.size();
  for (const FamilyNode& node : nodes) n += CountNodes(node.offspring);
  return n;
}

// Drops the pages of the files from the page cache, so that the next read
// of them comes from the disk.
void DropFromCache(const std::set<std::pair<std::string, std::string>>& files) {
  for (const auto& [dir, name] : files)
    for (const std::string& path : ReadPathCandidates(dir, name)) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      if (fd < 0) continue;
      ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      ::close(fd);
    }
}

// Before each run of a cold benchmark, untimed.
void MakeCold(benchmark::State& state, const FamilyRequest& request, bool cold) {
  if (!cold) return;
  state.PauseTiming();
  DropFromCache(request.files);
  state.ResumeTiming();
}

// The request as the dialogs and zelkova-cli make it, from the files on disk.
void FamilyFile(benchmark::State& state, const FamilyRequest* request, bool cold) {
  long lines = 0;
  for (auto _ : state) {
    MakeCold(state, *request, cold);
    lines = request->read(nullptr);
    if (lines < 0) return state.SkipWithError("the family's files cannot be read");
  }
  state.counters["lines"] = double(lines);
}

// Its reference: one sequential pass over the same files, each read from
// its start to its end in blocks by the same ScanFiles, with no work per
// record.
void FamilyPass(benchmark::State& state, const FamilyRequest* request, bool cold) {
  uint64_t bytes = 0;
  CDiskFileOpener disk;
  for (auto _ : state) {
    MakeCold(state, *request, cold);
    bytes = 0;
    std::vector<std::unique_ptr<IByteSource>> sources;
    std::vector<ScanFile> files;
    for (const auto& [dir, name] : request->files) {
      sources.push_back(disk.Open(dir, name));
      if (!sources.back()) return state.SkipWithError("a file of the family cannot be opened");
      files.push_back({sources.back().get()});
    }
    ScanFiles(files, kRaceRecordSize, [&bytes](size_t, uint64_t, const uint8_t*, size_t n) {
      bytes += n;
      return true;
    });
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["files"] = double(request->files.size());
  state.counters["bytes"] = double(bytes);
}

// The three requests on the largest families of the database: the
// offspring of the stallion named as sire most often, the siblings of the
// first foal of the broodmare named as dam most often, and that mare's
// female family three generations deep (as the dialog shows it).
std::vector<std::pair<std::string, FamilyRequest>> FamilyRequests(Setup& s) {
  const FamilyDirectories dirs = BenchDirectories();
  size_t foals = 0;
  const uint32_t dam = MostNamedParent(s.dir + "/data", RecordLink::kDam, &foals);
  const RecordRef foal = FirstNaming(s.dir + "/data", RecordLink::kDam, dam);
  std::fprintf(stderr, "family: broodmare record %u, named as dam by %zu records\n", dam, foals);
  const uint32_t sirePos = dbformat::PositionOfNumber(s.familySire);
  const uint32_t damPos = dbformat::PositionOfNumber(dam);
  std::vector<std::pair<std::string, FamilyRequest>> requests;
  requests.emplace_back("offspring", FamilyRequest{[dirs, sirePos](IFileOpener* files) {
    const OffspringList list = ReadOffspring(dirs, kStallion, sirePos, files);
    return Lines(list, list.offspring.size());
  }, {}});
  requests.emplace_back("siblings", FamilyRequest{[dirs, foal](IFileOpener* files) {
    const SiblingList list = ReadSiblings(dirs, foal.category, foal.pos, files);
    return Lines(list, list.siblings.size());
  }, {}});
  requests.emplace_back("family", FamilyRequest{[dirs, damPos](IFileOpener* files) {
    const FemaleFamily family = ReadFemaleFamily(dirs, damPos, 3, files);
    return Lines(family, CountNodes(family.offspring));
  }, {}});
  for (auto& [name, request] : requests) {
    CNotingOpener noting;
    request.read(&noting);
    request.files = std::move(noting.opened);
  }
  return requests;
}

void Offspring(benchmark::State& state, IFileOpener* files) {
  const FamilyDirectories dirs = BenchDirectories();
  const uint32_t pos = (g_pSetup->familySire - 1) * dbformat::kRecordSize;
  size_t listed = 0, found = 0, graded = 0;
  for (auto _ : state) {
    const OffspringList list = ReadOffspring(dirs, kStallion, pos, files);
    if (list.status != FamilyStatus::kOk || !list.unopenedFiles.empty())
      state.SkipWithError("the family's files cannot be read");
    listed = list.offspring.size();
    found = graded = 0;
    for (const FamilyHorse& h : list.offspring) {
      found += h.race.found;
      graded += h.race.gradedWins;
    }
    benchmark::DoNotOptimize(list.offspring.data());
  }
  state.counters["offspring"] = double(listed);
  state.counters["raced"] = double(found);
  state.counters["graded_wins"] = double(graded);
}

void OffspringMemory(benchmark::State& state) {
  // Every file of the database, loaded when this benchmark first runs.
  static const bool loaded = [] {
    for (const char* sub : {"/data", "/seiseki", "/g1"})
      if (!g_pSetup->familyFiles.LoadDirectory(g_pSetup->dir + sub)) return false;
    return true;
  }();
  if (!loaded) return state.SkipWithError("the database cannot be read into memory");
  Offspring(state, &g_pSetup->familyFiles);
  state.counters["bytes_in_memory"] = double(g_pSetup->familyFiles.Bytes());
}

void Register(const std::string& name, void (*file)(benchmark::State&, const std::string*),
              void (*memory)(benchmark::State&, const std::string*), const std::string* text) {
  benchmark::RegisterBenchmark(("FindHorse/" + name + "/file").c_str(), file, text)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("FindHorse/" + name + "/memory").c_str(), memory, text)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* dir = std::getenv("ZELKOVA_BENCH_DIR");
  static Setup setup;
  setup.dir = dir ? dir : "";
  if (setup.dir.empty() || !setup.db.Load(setup.dir + "/data")) {
    std::fprintf(stderr, "core_bench: set ZELKOVA_BENCH_DIR to a database made by zelkova-mkdb\n");
    return 2;
  }
  g_pSetup = &setup;
  for (int c = 1; c < 3; ++c)
    if (setup.db.pro[c].size() > setup.db.pro[setup.largest].size()) setup.largest = c;
  ChooseTexts(setup);
  ChooseSuggestText(setup);
  const uint32_t training = uint32_t(setup.db.pro[2].size() / 83);
  for (uint32_t k = 1; k <= 256; ++k) setup.subjects.push_back((training * k / 257) * 83);
  if (!MakeRaceFile(setup)) {
    std::fprintf(stderr, "core_bench: no race-record file to copy in %s/seiseki\n", dir);
    return 2;
  }
  std::fprintf(stderr,
               "largest category %d; texts: one '%s', longest '%s', two '%s' / '%s', "
               "similar to '%s'\n",
               setup.largest, SjisToUtf8(setup.oneChar).c_str(),
               SjisToUtf8(setup.longest).c_str(), SjisToUtf8(setup.twoForward).c_str(),
               SjisToUtf8(setup.twoBackward).c_str(), SjisToUtf8(setup.suggest).c_str());

  Register("OneChar", FindFile, FindMemory, &setup.oneChar);
  Register("TwoCharForward", FindFile, FindMemory, &setup.twoForward);
  Register("TwoCharBackward", FindFile, FindMemory, &setup.twoBackward);
  Register("LongestSection", FindFile, FindMemory, &setup.longest);
  Register("Exact", FindFile, FindMemory, &setup.exact);
  // The list while typing: its own walk over the files and over memory.
  for (auto [name, text] : {std::pair<const char*, const std::string*>{"OneChar", &setup.oneChar},
                            {"TwoCharBackward", &setup.twoBackward},
                            {"LongestSection", &setup.longest}}) {
    const std::string n = std::string("TypedList/") + name;
    benchmark::RegisterBenchmark((n + "/file").c_str(), TypedFile<ListNamesBeginningWith>, text)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((n + "/memory").c_str(), TypedMemory<ListNamesBeginningWith>,
                                 text)
        ->Unit(benchmark::kMicrosecond);
  }
  if (setup.suggest.empty()) {
    std::fprintf(stderr, "core_bench: no text for the similar names in category %d\n",
                 setup.largest);
  } else {
    benchmark::RegisterBenchmark("Suggest/file", TypedFile<ListSimilarNames>, &setup.suggest)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Suggest/memory", TypedMemory<ListSimilarNames>, &setup.suggest)
        ->Unit(benchmark::kMicrosecond);
  }
  // The build over opened files, and one output's build with the opening
  // and closing of the files.
  for (int g : {5, 7, 9, 12}) {
    const std::string n = "BuildPedigree/" + std::to_string(g);
    benchmark::RegisterBenchmark((n + "/file").c_str(), BuildFile, g)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((n + "/memory").c_str(), BuildMemory, g)
        ->Unit(benchmark::kMicrosecond);
  }
  for (int g : {5, 7, 9, 12}) {
    const std::string n = "BuildOperation/" + std::to_string(g);
    benchmark::RegisterBenchmark((n + "/file").c_str(), OperationFile, g)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((n + "/memory").c_str(), OperationMemory, g)
        ->Unit(benchmark::kMicrosecond);
  }
  // The deep analysis of the most inbred horse beside its build.
  uint64_t inbredCoefficient = 0;
  setup.inbred = MostInbred(setup.db, &inbredCoefficient);
  std::fprintf(stderr, "most inbred: in training at position %u, %s%% over twelve generations\n",
               setup.inbred.pos, CoefficientPercentText(inbredCoefficient, kPathShift).c_str());
  if (setup.inbred.pos != 0) {
    benchmark::RegisterBenchmark("Analysis/12/most_inbred", InbredAnalysis)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Analysis/12/most_inbred/build", InbredBuild)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("Analysis/12/spread", SpreadAnalysis)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("FindRaceRecord/100000/file", RaceFile)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("FindRaceRecord/100000/memory", RaceMemory)
      ->Unit(benchmark::kMicrosecond);
  setup.familySire =
      MostNamedParent(setup.dir + "/data", RecordLink::kSire, &setup.familyOffspring);
  std::fprintf(stderr, "family: stallion record %u, named as sire by %zu records\n",
               setup.familySire, setup.familyOffspring);
  // Each request warm (its files in the page cache) and cold (read from
  // the disk), beside one plain pass over its files in the same state.
  static const std::vector<std::pair<std::string, FamilyRequest>> requests = FamilyRequests(setup);
  for (const auto& [name, request] : requests)
    for (const bool cold : {false, true}) {
      const std::string n = "Family/" + name + (cold ? "/cold" : "");
      benchmark::RegisterBenchmark((n + "/file").c_str(), FamilyFile, &request, cold)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((n + "/pass").c_str(), FamilyPass, &request, cold)
          ->Unit(benchmark::kMillisecond);
    }
  benchmark::RegisterBenchmark("Family/offspring/memory", OffspringMemory)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
