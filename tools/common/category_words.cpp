/*
 * Maps the words a user may type for a horse category to 0, 1 or 2 by searching one fixed table,
 * and gives the list of them for messages.
 */
#include "common/category_words.h"

#include "common/text_columns.h"

namespace zelkova::tools {

namespace {

struct CCategoryWord {
  const char* word;
  int category;
};

constexpr CCategoryWord kWords[] = {
    {"0", 0},        {"stallion", 0},  {"種牡馬", 0},  {"1", 1},
    {"broodmare", 1}, {"繁殖牝馬", 1}, {"2", 2},       {"runner", 2},
    {"training", 2},  {"現役馬", 2},
};

}  // namespace

bool ParseCategoryWord(const std::string& utf8, int* category) {
  // The English words in any letter case ("Stallion", "RUNNER").
  const std::string folded = AsciiLowerCase(utf8);
  for (const CCategoryWord& w : kWords) {
    if (folded == w.word) {
      *category = w.category;
      return true;
    }
  }
  return false;
}

// Written by hand, not built from kWords: a new word goes in both.
const char* CategoryWordList() {
  return "0/stallion/種牡馬, 1/broodmare/繁殖牝馬, 2/runner/training/現役馬";
}

}  // namespace zelkova::tools
