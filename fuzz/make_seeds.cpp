// Writes the seed corpora of the fuzz targets from databases, race-record
// files and graded-race files made by the builder, so no binary seed is
// kept in the repository. Usage: make_seeds OUTDIR (one subdirectory per
// target: database, race_record, graded_race, settings, path_def).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/db_format.h"
#include "database/name_format.h"
#include "dbbuild/sources.h"
#include "dbbuild/synthetic.h"
#include "fuzz_support.h"

namespace fs = std::filesystem;
using namespace zelkova;

namespace {

// A file that cannot be opened gives an empty string and no error, so a caller sees it as an empty
// part.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs on across all the target directories, so a seed's number depends on the order of the calls
// in main.
int g_nSeed = 0;

// Makes the directory if needed with the throwing form of create_directories, so a failure there
// ends the program instead of returning false.
bool WriteSeed(const fs::path& dir, const std::string& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / ("seed" + std::to_string(++g_nSeed)), std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

// A database tree: the synthetic population of `count` horses, or a
// small hand-made one (katakana, English, kanji, a final numeral).
bool MakeTree(const fs::path& out, uint32_t count, uint64_t seed) {
  build::CDatabaseSet set;
  std::string error;
  bool ok = true;
  if (count > 0) {
    build::SyntheticCounts counts;
    ok = build::MakeSyntheticSet(count, seed, &set, &counts, &error);
  } else {
    // Parents are given by name. Both parents of the 2017 horse have the same sire and dam, so its
    // pedigree repeats them on both sides; names such as "cosmah" occur only as a parent.
    build::CDatabaseBuilder& b = set.horses;
    b.AddHorse(0, "sunday silence", 1986, "halo", "wishing well");
    b.AddHorse(0, "halo", 1969, "hail to reason", "cosmah");
    b.AddHorse(0, "\xC3\xDE\xA8\xB0\xCC\xDF\xB2\xDD\xCA\xDF\xB8\xC4", 2002, "sunday silence",
               "wind in her hair");                       // ﾃﾞｨｰﾌﾟｲﾝﾊﾟｸﾄ
    b.AddHorse(0, "\x8B\xE0\x8D\x91\x87\x55", 1980, "halo", "");  // 金国Ⅱ
    b.AddHorse(1, "wind in her hair", 1991, "halo", "highclere");
    b.AddHorse(1, "\xBC\xDD\xDC\xDD", 1999, "sunday silence", "wind in her hair");  // ｼﾝﾜﾝ
    b.AddHorse(2, "\xBA\xDD\xC4\xDA\xB2\xD9", 2017, "\xC3\xDE\xA8\xB0\xCC\xDF\xB2\xDD\xCA\xDF\xB8\xC4",
               "\xBC\xDD\xDC\xDD");                       // ｺﾝﾄﾚｲﾙ
    b.AddHorse(2, "sz horse", 2018, "halo", "wind in her hair");
    build::RaceRecordInput rec;
    rec.name = "\xBA\xDD\xC4\xDA\xB2\xD9";  // ｺﾝﾄﾚｲﾙ
    rec.careerStarts = 11;
    rec.careerWins = 8;
    rec.ageStarts[0] = 4;
    rec.ageWins[0] = 4;
    // The letter and code of each entry (J 1, R 2, J 9) recur as the first and last fields of the
    // graded races below.
    rec.graded = {{'J', "1", '1'}, {'R', "2", '3'}, {'J', "9", 'a'}};
    ok = set.raceRecords.Add(rec, &error);
    // 日本ダービー*note
    set.gradedRaces = {{'J', "\x93\xFA\x96\x7B\x83\x5F\x81\x5B\x83\x72\x81\x5B*note", "2400T", 1, "1"},
                       {'R', "premio roma/x", "2000", 2, "2"},
                       {'J', "local cup", "1200", 4, "9"}};
  }
  // A failed build step skips the writing, and main then stops with exit code 1.
  return ok && build::WriteDatabaseSet(out.string(), &set, &error);
}

// The parts carry no names, so their order is what identifies them: record files, index files,
// then a short text.
void DatabaseSeeds(const fs::path& tree, const fs::path& out) {
  std::vector<std::string> parts;
  for (const char* name : dbformat::kRecordFile) parts.push_back(ReadAll(tree / "data" / name));
  for (const char* name : dbformat::kIndexFile) parts.push_back(ReadAll(tree / "data" / name));
  parts.push_back("ab\n\xBA\xDD");
  WriteSeed(out, fuzz::JoinParts(parts));
}

void RaceSeeds(const fs::path& tree, const fs::path& out) {
  const std::string graded = ReadAll(tree / "g1" / "JAP.GRD");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(tree / "seiseki")) {
    // Counts empty files too, so at most four directory entries are looked at, in whatever order
    // the file system lists them.
    if (++files > 4) break;
    const std::string records = ReadAll(entry.path());
    if (records.empty()) continue;
    // The shown name of the file's first horse.
    const size_t length = static_cast<unsigned char>(records[0]);
    // The first byte is the name's length: a 6 takes bytes 1 to 6. substr stops at the end of the
    // data if the length runs past it.
    const std::string name = FormatHorseName(records.substr(1, length));
    WriteSeed(out, fuzz::JoinParts({records, name, graded}));
  }
}

void GradedSeeds(const fs::path& tree, const fs::path& out) {
  std::string slots(76, '\0');
  const char used[] = "\x05J\x31\x32\x33\x31" "\x03Rx2" "\x00\x00\x00\x00\x00\x00" "\x04Jab9";
  // sizeof counts the zeros inside the literal, where a C string copy would stop at the first; the
  // 1 taken off is the final terminator. 21 bytes replace 21, so the block stays 76 long.
  slots.replace(0, sizeof used - 1, used, sizeof used - 1);
  slots[60] = 12;
  slots[61] = 3;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(tree / "g1")) {
    if (++files > 3) break;
    WriteSeed(out, fuzz::JoinParts({ReadAll(entry.path()), slots}));
  }
}

// Each seed is a settings text, a section, a key and a value. The first names an existing key, the
// second a section in other case with a key it lacks, the third a new section beside a repeated
// one, with a 300-byte value.
void SettingsSeeds(const fs::path& out) {
  const std::string ini =
      "; settings\r\n[Environ.]\r\nDir=/data/horse\r\nTxtDir=\r\nDataMode=2\r\n"
      "FileName=ped.txt\r\n\r\n[Window Info.]\r\nsize=0,0,640,480,-1,-1,-1,-1\r\nmode=1\r\n";
  WriteSeed(out, fuzz::JoinParts({ini, "Environ.", "Dir", "/other"}));
  WriteSeed(out, fuzz::JoinParts({ini, "window info.", "TOOLBAR", "0"}));
  WriteSeed(out, fuzz::JoinParts({"[a]\nk=v\n[a]\nk=w\n", "New", "Key", std::string(300, 'x')}));
}

void PathDefSeeds(const fs::path& out) {
  WriteSeed(out, "SEISEKI PATH/data/seiseki\r\nDAT PATH/data/dat\r\n(unused)\r\n"
                 "TEXT PATH/data/txt\r\nG1 PATH/data/g1\r\n");
  // The digit runs are as long as the labels on the same lines above: 12, 8, 9 and 7 characters.
  // Only the second line has text after its run, and a sixth line follows.
  WriteSeed(out, "123456789012\n12345678C:\\HORSE\n\n123456789\n1234567\nmore\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_seeds OUTDIR\n", stderr);
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path work = out / "trees";
  std::error_code ec;
  // Clears trees left by an earlier run that stopped early; seeds already in the target
  // directories stay.
  fs::remove_all(work, ec);
  struct Tree { uint32_t count; uint64_t seed; };
  // A count of 0 picks the hand-made tree. The count also names the tree's directory, so each must
  // differ.
  const Tree trees[] = {{0, 0}, {30, 1}, {80, 7}};
  for (const Tree& t : trees) {
    const fs::path tree = work / std::to_string(t.count);
    if (!MakeTree(tree, t.count, t.seed)) {
      std::fprintf(stderr, "make_seeds: cannot build the %u-horse database\n", unsigned(t.count));
      return 1;
    }
    DatabaseSeeds(tree, out / "database");
    RaceSeeds(tree, out / "race_record");
    GradedSeeds(tree, out / "graded_race");
  }
  SettingsSeeds(out / "settings");
  PathDefSeeds(out / "path_def");
  fs::remove_all(work, ec);
  return 0;
}
