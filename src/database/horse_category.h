#pragma once

namespace zelkova {

// The three horse categories; the numbers select the files of each set,
// the radio buttons of the name dialog and the "Code" setting.
enum HorseCategory : int {
  kStallion = 0,   // 種牡馬
  kBroodmare = 1,  // 繁殖牝馬
  kInTraining = 2, // 現役馬
};

}  // namespace zelkova
