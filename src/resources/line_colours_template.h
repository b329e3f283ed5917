// Dialog template 123: 系統色の設定, the line sires whose lines tint the
// chart, each with its colour: the list with its buttons and the palette
// on the left, a name search of the stallions on the right.
#pragma once

#include "resources/dialog_template.h"

namespace res {

// Control ids of dialog 123.
namespace dlg123 {
inline constexpr int kLines = 150;     // list: the line sires, each with its colour
inline constexpr int kUp = 151;        // 上へ
inline constexpr int kDown = 152;      // 下へ
inline constexpr int kRemove = 153;    // 削除
inline constexpr int kPalette = 154;   // list: the palette's tints
inline constexpr int kName = 155;      // edit: a stallion's name as typed
inline constexpr int kCandidates = 156;  // candidate list of stallions (a list view)
inline constexpr int kDetail = 157;    // the line under the candidates
inline constexpr int kAdd = 158;       // 追加
inline constexpr int kNote = 159;      // the line of the starting list, or the count
}  // namespace dlg123

const DialogTemplate& LineColoursTemplate();

}  // namespace res
