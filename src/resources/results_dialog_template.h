// Dialog template 119: the results dialog.
#pragma once

#include "resources/dialog_template.h"

namespace res {

// Control ids of dialog 119.
namespace dlg119 {
inline constexpr int kRaces = 211;   // multi-line edit: the graded races
inline constexpr int kCareer = 212;  // multi-line edit: the career line
inline constexpr int kAges = 213;    // multi-line edit: the six age lines
inline constexpr int kTitle = 142;   // multi-line edit, centred: the title
}  // namespace dlg119

const DialogTemplate& ResultsDialogTemplate();

}  // namespace res
