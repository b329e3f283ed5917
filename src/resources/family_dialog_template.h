// Dialog templates 121 and 122: a horse's family. 121 lists the offspring
// or the siblings of a horse in columns, 122 shows the female family of one
// of its dams as a tree.
#pragma once

#include "resources/dialog_template.h"

namespace res {

// Control ids of both templates.
namespace dlgfamily {
inline constexpr int kTitle = 150;      // centred static: the title line
inline constexpr int kHorses = 151;     // tree view: the horses, in columns
inline constexpr int kCount = 152;      // static: the count line
inline constexpr int kNote = 153;       // static: race-record files that could not be read
inline constexpr int kDam = 154;        // 122: radio buttons of the mare whose family shows
inline constexpr int kGrandDam = 155;
inline constexpr int kThirdDam = 156;
}  // namespace dlgfamily

const DialogTemplate& FamilyListDialogTemplate();    // 121
const DialogTemplate& FemaleFamilyDialogTemplate();  // 122

}  // namespace res
