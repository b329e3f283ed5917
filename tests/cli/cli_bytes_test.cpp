// Names holding bytes that are no Shift-JIS text, run through the built
// zelkova-cli: the cross table's 25-byte column cut before it is escaped,
// and every format (text, csv, json) of the pedigree, the crosses and the
// offspring read back by tests/cli/check_bytes.py with Python's csv and
// json, every byte of every name found again and no line split.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dbbuild/db_builder.h"
#include "support/run_cli.h"

namespace zelkova::testing {
namespace {

namespace fs = std::filesystem;

class CliBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "cli_bytes_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  // Writes `db` into a data directory of its own and returns the common
  // options for it.
  std::string Write(build::CDatabaseBuilder& db, const std::string& name) {
    const fs::path data = m_dir / name;
    fs::create_directories(data);
    std::string error;
    EXPECT_TRUE(db.Write(data.string(), &error)) << error;
    return " --settings '" + (m_dir / "CLI.INI").string() + "' --data-dir '" + data.string() +
           "'";
  }
  RunResult Run(const std::string& arguments) {
    return RunCli(arguments, (m_dir / "stderr.txt").string());
  }
  // The exit status of check_bytes.py over `output` in `format`, for the
  // names given.
  int CheckBytes(const char* format, const std::string& output,
                 const std::vector<std::string>& names) {
    const fs::path file = m_dir / (std::string("out.") + format);
    std::ofstream(file, std::ios::binary) << output;
    std::string command = "python3 '" ZELKOVA_SOURCE_DIR "/tests/cli/check_bytes.py' " +
                          std::string(format) + " '" + file.string() + "'";
    for (const std::string& name : names) {
      command += ' ';
      for (unsigned char b : name) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", b);
        command += hex;
      }
    }
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  fs::path m_dir;
};

// The cross line of a name whose 25-byte column ends in a lead byte: the
// column is cut first, so the lone lead byte is escaped whole and nothing
// after it is lost.
TEST_F(CliBytesTest, CrossColumnIsCutBeforeItIsEscaped) {
  struct Case {
    const char* what;
    bool male;
    std::string name;
    std::string line;  // the cross line as printed
  };
  const Case cases[] = {
      {"lead byte before a blank", true, "0bcdefghijklmnopqrstuv\x90 x",
       "0bcdefghijklmnopqrstuv\\x90 x\t1990: 50.00%:2X2\t2S×2D\t50.00%\t-"},
      {"lead byte last of 25", true, "0bcdefghijklmnopqrstuvwx\x90",
       "0bcdefghijklmnopqrstuvwx\\x90\t1990: 50.00%:2X2\t2S×2D\t50.00%\t-"},
      {"a mare's lead byte before her cut (f)", false, "0bcdefghijklmnopqrstuvw\x90",
       "0bcdefghijklmnopqrstuvw\\x90(\t1990: 50.00%:2X2\t2S×2D\t50.00%\t-"},
      {"a mare's lead byte before her (f)", false, "0bcdefghijklmnopqrstu\x90",
       "0bcdefghijklmnopqrstu\\x90(f)\t1990: 50.00%:2X2\t2S×2D\t50.00%\t-"},
      {"a short name padded, then escaped", true, "0\t1",
       "0\\t1" + std::string(22, ' ') + "\t1990: 50.00%:2X2\t2S×2D\t50.00%\t-"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The foal's sire and dam are both out of (or by) the named horse.
    build::CDatabaseBuilder db;
    db.AddHorse(c.male ? 0 : 1, c.name, 1990);
    db.AddHorse(0, "sire", 2000, c.male ? c.name : "", c.male ? "" : c.name);
    db.AddHorse(1, "dam", 2000, c.male ? c.name : "", c.male ? "" : c.name);
    db.AddHorse(2, "foal", 2010, "sire", "dam");
    const std::string options = Write(db, "data" + std::to_string(n++));
    const RunResult text = Run("crosses 2 --name foal" + options);
    ASSERT_EQ(text.status, 0) << text.err;
    const std::string separator = c.male ? "" : std::string(36, '-') + "\n";
    EXPECT_EQ(text.out, separator + c.line + "\n");
    // The json holds the whole name, the text its cut column.
    const RunResult json = Run("crosses 2 --name foal --format json" + options);
    ASSERT_EQ(json.status, 0) << json.err;
    std::ofstream(m_dir / "cross.txt", std::ios::binary) << text.out;
    std::ofstream(m_dir / "cross.json", std::ios::binary) << json.out;
    const std::string roundTrip = "python3 '" ZELKOVA_SOURCE_DIR "/tests/cli/roundtrip.py' --crosses '" +
                                  (m_dir / "cross.txt").string() + "' '" +
                                  (m_dir / "cross.json").string() + "'";
    EXPECT_EQ(std::system(roundTrip.c_str()), 0);
    EXPECT_EQ(CheckBytes("json", json.out, {c.name}), 0);
  }
}

// A pedigree whose ancestors are named with every kind of byte that is no
// text, with a male and a female cross among them.
TEST_F(CliBytesTest, NoFormatLosesAByteOrSplitsALine) {
  const std::vector<std::string> names = {
      "0lone\x90",                      // 0: a lead byte at the end
      "1lead\x90 blank",                // 1: a lead byte before a blank
      "2\x80 and \xA0",                 // 2: bytes that are never text
      "3\xFD\xFE\xFF",                  // 3
      std::string("4ctl\x01\x1F\x7F"),  // 4: control bytes
      "5tab\tlf\ncr\r",                 // 5
      "6pair\x85\x40",                  // 6: unassigned pairs
      "7pair\x85\x9F",                  // 7
      "8back\\slash",                   // 8: a single-byte backslash
      "9so\x83\x5C",                    // 9: ソ, whose second byte is 0x5C
      "10\x8A\x0A",                     // 10: a lead byte before a line feed
      "11 quote\",comma",               // 11
  };
  // star: sire 0, dam 1; 0: 2 and 3; 1: 4 and 5; 2: 6 and 7; 3: 8 and 9;
  // 4: 6 (a male cross) and 10; 5: 11 and 7 (a female cross).
  build::CDatabaseBuilder db;
  const auto& n = names;
  for (int i : {6, 8, 11}) db.AddHorse(0, n[i], 1980);
  for (int i : {7, 9, 10}) db.AddHorse(1, n[i], 1980);
  db.AddHorse(0, n[2], 1990, n[6], n[7]);
  db.AddHorse(1, n[3], 1990, n[8], n[9]);
  db.AddHorse(0, n[4], 1990, n[6], n[10]);
  db.AddHorse(1, n[5], 1990, n[11], n[7]);
  db.AddHorse(0, n[0], 2000, n[2], n[3]);
  db.AddHorse(1, n[1], 2000, n[4], n[5]);
  db.AddHorse(2, "star", 2010, n[0], n[1]);
  const std::string options = Write(db, "data");
  const std::vector<std::string> crossNames = {n[6], n[7]};
  const std::vector<std::string> offspringNames = {n[2], n[4], n[7], n[10]};
  // The stallion named 6 is the one whose offspring are listed.
  const RunResult found = Run("find 0 6 --all" + options);
  ASSERT_EQ(found.status, 0) << found.err;
  const std::string sixPos = found.out.substr(0, found.out.find('\t'));
  struct Listing {
    std::string command;
    const std::vector<std::string>* names;
  };
  const Listing listings[] = {
      {"pedigree 2 --name star --generations 4", &names},
      {"crosses 2 --name star", &crossNames},
      {"offspring 0 --pos " + sixPos, &offspringNames},
  };
  for (const Listing& listing : listings) {
    for (const char* format : {"text", "csv", "json"}) {
      // The text of the crosses is the table, with its cut column (above).
      if (listing.command.starts_with("crosses") && std::string(format) == "text") continue;
      SCOPED_TRACE(listing.command + " --format " + format);
      const RunResult r = Run(listing.command + " --format " + format + options);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(CheckBytes(format, r.out, *listing.names), 0) << r.out;
    }
  }
}

}  // namespace
}  // namespace zelkova::testing
