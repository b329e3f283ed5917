// Dialog template 113: the text output dialog.
#pragma once

#include "resources/dialog_template.h"

namespace res {

// Control ids of dialog 113.
namespace dlg113 {
inline constexpr int kSettings = 127;  // push button 設定: opens dialog 112
inline constexpr int kHorseName = 126; // static: the horse's name
}  // namespace dlg113

const DialogTemplate& TextOutDialogTemplate();

}  // namespace res
