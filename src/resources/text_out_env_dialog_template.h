// Dialog template 112: the text output settings dialog.
#pragma once

#include "resources/dialog_template.h"

namespace res {

// Control ids of dialog 112.
namespace dlg112 {
inline constexpr int kThree = 109;     // radio 三代, first of the group (data mode 0)
inline constexpr int kFour = 110;      // radio 四代
inline constexpr int kFive = 121;      // radio 五代
inline constexpr int kSix = 122;       // radio 六代
inline constexpr int kSeven = 123;     // radio 七代 (data mode 4)
inline constexpr int kAppend = 124;    // check box 追加モード
inline constexpr int kFileName = 125;  // edit: the append-mode file name, capitals
inline constexpr int kFileLabel = 128; // static ﾌｧｲﾙ名, label of 125
}  // namespace dlg112

const DialogTemplate& TextOutEnvDialogTemplate();

}  // namespace res
