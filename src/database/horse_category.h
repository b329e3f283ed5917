#pragma once

#include <cstdint>

namespace zelkova {

// The three horse categories; the numbers select the files of each set,
// the radio buttons of the name dialog and the "Code" setting. One type
// from the name dialog's radio group through the document to its reads;
// the history stores it in a byte.
enum HorseCategory : int16_t {
  kNoCategory = -1,  // the subject's category before the first build
  kStallion = 0,     // 種牡馬
  kBroodmare = 1,    // 繁殖牝馬
  kInTraining = 2,   // 現役馬
};

}  // namespace zelkova
