// Dialog template 101: the horse name dialog.
#pragma once

#include "resources/dialog_template.h"

namespace res {

// Control ids of dialog 101.
namespace dlg101 {
inline constexpr int kNameBox = 104;       // edit: the typed name
inline constexpr int kCandidates = 105;    // sorted two-column list (a list view)
inline constexpr int kStallion = 108;      // radio 種牡馬, first of the group
inline constexpr int kBroodmare = 109;     // radio 繁殖牝馬
inline constexpr int kInTraining = 110;    // radio 現役馬
inline constexpr int kTextOut = 118;       // check box ﾃｷｽﾄﾌｧｲﾙに出力
inline constexpr int kKanaKeyboard = 145;  // 72 keys, 18 columns of 4
inline constexpr int kDetail = 146;        // year, sire and dam of the selected candidate, or feedback
}  // namespace dlg101

const DialogTemplate& NameDialogTemplate();

}  // namespace res
