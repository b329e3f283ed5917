// Dialog template 117: the cross table.
#pragma once

#include "resources/dialog_template.h"

namespace res {

// Control ids of dialog 117.
namespace dlg117 {
inline constexpr int kSixGenerations = 135;  // push button 6代ｸﾛｽ
inline constexpr int kTitle = 134;           // centred static: the title line
inline constexpr int kCrossList = 136;       // list box of the cross lines
inline constexpr int kCoefficient = 137;     // static: the inbreeding coefficient line
}  // namespace dlg117

const DialogTemplate& CrossDialogTemplate();

}  // namespace res
