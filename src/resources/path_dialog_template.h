// Dialog template 114: the directory settings dialog.
#pragma once

#include "resources/dialog_template.h"

namespace res {

// Control ids of dialog 114.
namespace dlg114 {
inline constexpr int kDataDir = 130;     // edit DAT PATH: data directory
inline constexpr int kTxtDir = 129;      // edit TEXT PATH: text-output directory
inline constexpr int kSeisekiDir = 131;  // edit SEISEKI PATH: race-record directory
inline constexpr int kG1Dir = 132;       // edit G1 PATH: graded-race directory
inline constexpr int kImport = 141;      // push button PATH.DEF 取込み
// The "..." folder choosers beside the four edits, in the same order.
inline constexpr int kChooseDataDir = 142;
inline constexpr int kChooseTxtDir = 143;
inline constexpr int kChooseSeisekiDir = 144;
inline constexpr int kChooseG1Dir = 145;
}  // namespace dlg114

const DialogTemplate& PathDialogTemplate();

}  // namespace res
