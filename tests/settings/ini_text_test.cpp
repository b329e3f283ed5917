// The settings text model on its own: lines, finding and setting keys,
// without any file.
#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zelkova::ini {
namespace {

TEST(IniLinesTest, SplitKeepsEveryLineEndAndJoinGivesTheBytesBack) {
  struct Case {
    std::string bytes;
    size_t lines;
  };
  const Case cases[] = {
      {"", 0},
      {"a", 1},
      {"a\r\nb\nc", 3},
      {"a\r\n\r\n", 2},
      {"\n\n\n", 3},
      {"a\rb\r\n", 1},  // a lone CR stays inside the text
      {std::string("x\0y\r\n", 5), 1},
  };
  for (const Case& c : cases) {
    const std::vector<Line> lines = SplitLines(c.bytes);
    EXPECT_EQ(lines.size(), c.lines) << c.bytes;
    EXPECT_EQ(JoinLines(lines), c.bytes);
  }
  const std::vector<Line> lines = SplitLines("a\r\nb\nc");
  EXPECT_EQ(lines[0].text, "a");
  EXPECT_EQ(lines[0].end, "\r\n");
  EXPECT_EQ(lines[1].end, "\n");
  EXPECT_EQ(lines[2].end, "");
}

TEST(IniFindTest, FindsTheFirstMatchingKeyOfEverySectionOfTheName) {
  const std::string text =
      "; comment=1\r\n"
      "top=0\r\n"
      "[Environ.]\r\n"
      "  Dir = /a b \r\n"
      "bad line\r\n"
      ";Dir=/commented\r\n"
      "[Other]\r\n"
      "Dir=/other\r\n"
      "[ environ. ]\r\n"
      "Dir=/second\r\n"
      "Extra=\t7\t\r\n";
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"Environ.", "Dir", "/a b"},  // trimmed, inner blank kept
      {"ENVIRON.", "dir", "/a b"},  // names compare case-insensitively
      {" Environ. ", " Dir ", "/a b"},
      {"Other", "Dir", "/other"},
      {"Environ.", "Extra", "7"},  // in the second section of the name
      {"Environ.", "bad line", std::nullopt},
      {"Environ.", ";Dir", std::nullopt},
      {"Environ.", "top", std::nullopt},  // keys before any section belong to none
      {"Missing", "Dir", std::nullopt},
  };
  const std::vector<Line> lines = SplitLines(text);
  for (const Case& c : cases)
    EXPECT_EQ(FindValue(lines, c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(IniSetTest, ChangesOneLineOrAddsOneAndKeepsTheRest) {
  struct Case {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  };
  const Case cases[] = {
      // an existing key keeps its spelling and its line end
      {"[S]\nKEY = old\n; c\n", "s", "key", "new", "[S]\nKEY=new\n; c\n"},
      // a new key goes after the last key of the first section of the name
      {"[S]\r\na=1\r\n; c\r\n\r\n[T]\r\nb=2\r\n[S]\r\nz=3\r\n", "S", "k", "v",
       "[S]\r\na=1\r\nk=v\r\n; c\r\n\r\n[T]\r\nb=2\r\n[S]\r\nz=3\r\n"},
      // a section without keys takes it after its header
      {"[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\r\n[T]\n"},
      // the line before a new one is ended first
      {"[S]\r\na=1", "S", "k", "v", "[S]\r\na=1\r\nk=v\r\n"},
      {"x=1", "New", "k", "v", "x=1\r\n[New]\r\nk=v\r\n"},
      {"", " New ", " k ", " v", "[New]\r\nk= v\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<Line> lines = SplitLines(c.before);
    SetValue(&lines, c.section, c.key, c.value);
    EXPECT_EQ(JoinLines(lines), c.after) << c.before;
  }
}

TEST(IniStorableTest, RefusesWhatCouldNotBeReadBack) {
  struct Case {
    std::string section;
    std::string key;
    bool storable;
  };
  const Case cases[] = {
      {"S", "k", true},     {" S ", " k ", true},  {"", "k", false},     {" \t", "k", false},
      {"S", "", false},     {"S]", "k", false},    {"S", "k=1", false},  {"S", ";k", false},
      {"S", "[k", false},   {"S\n", "k", false},   {"S", "k\r", false},
      {std::string("S\0", 2), "k", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StorableNames(c.section, c.key), c.storable) << c.section << "/" << c.key;
  EXPECT_TRUE(StorableValue(""));
  EXPECT_TRUE(StorableValue(" a=b ; [c] "));
  EXPECT_FALSE(StorableValue("a\nb"));
  EXPECT_FALSE(StorableValue("a\rb"));
  EXPECT_FALSE(StorableValue(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace zelkova::ini
