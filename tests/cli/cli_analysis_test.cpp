// The deep analysis in zelkova-cli: pedigree, crosses and mating over up to
// twelve generations, each cross with its sides, exact share and the
// parent it comes from, both coefficients and the ancestors known per
// generation, in json and csv read back with Python (check_analysis.py)
// and in the text lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "dbbuild/db_builder.h"
#include "settings/temp_dir.h"
#include "support/run_cli.h"

namespace zelkova::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class CliAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_temp.Path().empty());
    m_dir = m_temp.Path();
    fs::create_directory(m_dir / "data");
    // The foal's sire and dam are both by c, whose parents a and b are full
    // siblings by x out of y; the sire's dam m1 is by p out of r, by p.
    build::CDatabaseBuilder db;
    db.AddHorse(0, "x", 1970);
    db.AddHorse(1, "y", 1970);
    db.AddHorse(0, "a", 1980, "x", "y");
    db.AddHorse(1, "b", 1980, "x", "y");
    db.AddHorse(0, "c", 1990, "a", "b");
    db.AddHorse(0, "p", 1975);
    db.AddHorse(1, "r", 1985, "p");
    db.AddHorse(1, "m1", 1990, "p", "r");
    db.AddHorse(1, "m2", 1990);
    db.AddHorse(0, "sire", 2000, "c", "m1");
    db.AddHorse(1, "dam", 2000, "c", "m2");
    db.AddHorse(2, "foal", 2010, "sire", "dam");
    std::string error;
    ASSERT_TRUE(db.Write((m_dir / "data").string(), &error)) << error;
    m_strParents = " --sire-pos " + std::to_string(db.PositionOf(0, "sire")) + " --dam-pos " +
                   std::to_string(db.PositionOf(1, "dam"));
  }
  // zelkova-cli over the database, with a settings file of its own.
  RunResult Run(const std::string& arguments) {
    const std::string files = " --settings '" + (m_dir / "CLI.INI").string() + "' --data-dir '" +
                              (m_dir / "data").string() + "'";
    return RunCli(arguments + files, (m_dir / "stderr.txt").string());
  }
  // check_analysis.py over the json (and the csv) of a run; its exit status.
  int CheckWithPython(const std::string& json, const std::string& csv = "") {
    std::ofstream(m_dir / "out.json", std::ios::binary) << json;
    std::string command = "python3 '" ZELKOVA_SOURCE_DIR "/tests/cli/check_analysis.py' '" +
                          (m_dir / "out.json").string() + "'";
    if (!csv.empty()) {
      std::ofstream(m_dir / "out.csv", std::ios::binary) << csv;
      command += " '" + (m_dir / "out.csv").string() + "'";
    }
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  const Json* Cross(const Json& horse, const std::string& name) {
    for (const Json& cross : horse["crosses"])
      if (cross["name"] == name) return &cross;
    return nullptr;
  }

  CTempDir m_temp;
  fs::path m_dir;
  std::string m_strParents;  // --sire-pos and --dam-pos of the foal's parents
};

TEST_F(CliAnalysisTest, JsonAndCsvCarryTheAnalysisOfEveryDepth) {
  for (const char* generations : {"2", "5", "9", "12"}) {
    SCOPED_TRACE(generations);
    const std::string crosses =
        std::string("crosses 2 --name foal --generations ") + generations;
    const RunResult json = Run(crosses + " --coefficient --format json");
    const RunResult csv = Run(crosses + " --format csv");
    ASSERT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(CheckWithPython(json.out, csv.out), 0) << json.out << csv.out;
    const Json horse = Json::parse(json.out);
    EXPECT_EQ(horse["coefficient"]["generations"], std::stoi(generations));
    EXPECT_EQ(horse["completeness"].size(), size_t(std::stoi(generations)));
  }
}

TEST_F(CliAnalysisTest, HandWorkedFiguresOverTwelveGenerations) {
  const RunResult r = Run("crosses 2 --name foal --generations 12 --coefficient --format json");
  ASSERT_EQ(r.status, 0) << r.err;
  const Json horse = Json::parse(r.out);
  const Json* c = Cross(horse, "C");
  ASSERT_NE(c, nullptr) << r.out;
  EXPECT_EQ((*c)["sire_side"], Json::parse("[2]"));
  EXPECT_EQ((*c)["dam_side"], Json::parse("[2]"));
  EXPECT_EQ((*c)["exact_share"], 50.0);
  EXPECT_EQ((*c)["inherited_from"], nullptr);
  const Json* x = Cross(horse, "X");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ((*x)["sire_side"], Json::parse("[4, 4]"));
  EXPECT_EQ((*x)["dam_side"], Json::parse("[4, 4]"));
  const Json* p = Cross(horse, "P");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((*p)["sire_side"], Json::parse("[3, 4]"));
  EXPECT_EQ((*p)["dam_side"], Json::array());
  EXPECT_EQ((*p)["exact_share"], 18.75);
  EXPECT_EQ((*p)["share"], 18.75);
  EXPECT_EQ((*p)["inherited_from"], "sire");
  // c 2X2 is 1/8; c's own 1/4 makes it 1/8 x 5/4 = 15.625 %.
  EXPECT_EQ(horse["coefficient"]["percent"], 12.5);
  EXPECT_EQ(horse["coefficient"]["percent_fa"], 15.63);
  const Json& fourth = horse["completeness"][3];
  EXPECT_EQ(fourth, Json::parse(R"({"generation": 4, "places": 16, "known": 9, "distinct": 3,
                                     "percent": 56.25, "loss": 66.67})"));
  EXPECT_EQ(horse["completeness"][11]["known"], 0);
  // The text: the cross line's sides, exact share and mark, and both lines
  // of the coefficient.
  const RunResult text = Run("crosses 2 --name foal --generations 12 --coefficient");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find(":3*4\t3S×4S\t18.75%\tsire\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\ncoefficient 12.50% over 12 generations\n"
                          "coefficient with the ancestors' inbreeding 15.63% over 12 generations\n"),
            std::string::npos)
      << text.out;
}

TEST_F(CliAnalysisTest, DeepPedigreeAndMatingAgree) {
  const RunResult pedigree = Run("pedigree 2 --name foal --generations 12 --format json");
  const RunResult mating = Run("mating" + m_strParents + " --generations 12 --format json");
  ASSERT_EQ(pedigree.status, 0) << pedigree.err;
  ASSERT_EQ(mating.status, 0) << mating.err;
  EXPECT_EQ(CheckWithPython(pedigree.out), 0);
  EXPECT_EQ(CheckWithPython(mating.out), 0);
  const Json foal = Json::parse(pedigree.out);
  const Json planned = Json::parse(mating.out);
  EXPECT_EQ(foal["generations"], 12);
  EXPECT_EQ(foal["ancestors"].size(), 8190u);
  EXPECT_EQ(foal["ancestors"].back()["generation"], 12);
  EXPECT_EQ(planned["ancestors"], foal["ancestors"]);
  EXPECT_EQ(planned["crosses"], foal["crosses"]);
  EXPECT_EQ(planned["completeness"], foal["completeness"]);
  // The text of pedigree holds every index of the twelve generations.
  const RunResult text = Run("pedigree 2 --name foal --generations 12");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("\n8190\t"), std::string::npos);
  EXPECT_NE(text.out.find("\nhistory\n1\ttraining\t"), std::string::npos);
}

TEST_F(CliAnalysisTest, GenerationsBeyondTwelveAreRefused) {
  for (const std::string& command :
       {std::string("pedigree 2 --name foal"), std::string("crosses 2 --name foal"),
        "mating" + m_strParents}) {
    for (const char* generations : {"1", "13"}) {
      const RunResult r = Run(command + " --generations " + generations);
      EXPECT_EQ(r.status, 2) << command << " " << generations;
      EXPECT_TRUE(r.out.empty()) << command;
      EXPECT_NE(r.err.find("2 to 12"), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace zelkova::testing
