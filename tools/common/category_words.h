// The words every tool takes for a horse category: the number, the English
// word and the Japanese label of the name dialog.
#pragma once

#include <string>

namespace zelkova::tools {

// "0", "stallion", "種牡馬" -> 0; "1", "broodmare", "繁殖牝馬" -> 1;
// "2", "runner", "training", "現役馬" -> 2 (UTF-8); the English words in any
// letter case. False for anything else.
bool ParseCategoryWord(const std::string& utf8, int* category);

// The words of ParseCategoryWord for messages and help texts:
// "0/stallion/種牡馬, 1/broodmare/繁殖牝馬, 2/runner/training/現役馬".
const char* CategoryWordList();

}  // namespace zelkova::tools
