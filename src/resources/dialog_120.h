// Dialog template 120: the planned mating (two name searches).
#pragma once

#include "resources/dialog_template.h"

namespace res {

// Control ids of dialog 120.
namespace dlg120 {
inline constexpr int kSireName = 150;  // edit: the stallion's name as typed
inline constexpr int kSireList = 151;  // candidate list of stallions (a list view)
inline constexpr int kDamName = 152;   // edit: the mare's name as typed
inline constexpr int kDamList = 153;   // candidate list of broodmares (a list view)
inline constexpr int kKanaKeyboard = 154;  // 72 keys, 18 columns of 4
inline constexpr int kSireDetail = 155;    // the line under the stallions' list
inline constexpr int kDamDetail = 156;     // the line under the mares' list
}  // namespace dlg120

const DialogTemplate& Dialog120();

}  // namespace res
