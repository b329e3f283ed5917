/*
 * Holds the layout of dialog 123 as one table of rows for the dialog builder. Since row order is
 * tab order, focus runs down the left column, then the right, then to OK and Cancel. The two
 * heading rows have id -1, so BuiltDialog cannot look them up.
 */
#include "resources/line_colours_template.h"

namespace res {

// The columns and their margins fill the width exactly: 10 + 115 + 10 + 115 + 10 = 260 units, so
// widening one column means moving the other or widening the dialog. The table is built at the
// first call, and later calls return the same object.
const DialogTemplate& LineColoursTemplate() {
  using K = ControlKind;
  namespace ids = dlg123;
  // The list and the search share a larger dialog's room, half each.
  static const DialogTemplate tmpl{
      123, "系統色の設定", 0, 0, 260, 180, "System", 14,
      {
          {-1, K::kStaticLeft, "系統の種牡馬:", 10, 6, 115, 10, kNone, kLeftHalf},
          {ids::kLines, K::kListBox, "", 10, 18, 115, 92,
           kBorder | kVScroll | kGroup | kTabStop | kNotify | kNoIntegralHeight, kLeftHalfFill},
          {ids::kUp, K::kPushButton, "上へ(&U)", 10, 114, 36, 14, kGroup | kTabStop, kDown},
          {ids::kDown, K::kPushButton, "下へ(&D)", 50, 114, 36, 14, kTabStop, kDown},
          {ids::kRemove, K::kPushButton, "削除(&R)", 90, 114, 35, 14, kTabStop, kDown},
          // The palette's tints, for the selected line.
          {ids::kPalette, K::kListBox, "", 10, 132, 115, 26,
           kBorder | kGroup | kTabStop | kNotify | kMultiColumn | kNoIntegralHeight, kLeftHalfBelow},
          {-1, K::kStaticLeft, "種牡馬の名前:", 135, 6, 115, 10, kNone, kRightHalf},
          {ids::kName, K::kEdit, "", 135, 18, 115, 12, kBorder | kGroup | kTabStop | kAutoHScroll,
           kRightHalf},
          {ids::kCandidates, K::kListView, "", 135, 34, 115, 96,
           kBorder | kHScroll | kTabStop | kNotify | kSorted | kNoIntegralHeight, kRightHalfFill},
          {ids::kDetail, K::kStaticLeft, "", 135, 132, 115, 10, kNone, kRightHalfBelow},
          {ids::kAdd, K::kPushButton, "追加(&A)", 208, 144, 42, 14, kGroup | kTabStop, kCorner},
          {ids::kNote, K::kStaticLeft, "", 10, 164, 130, 10, kNone, kBelow},
          {1, K::kDefPushButton, "OK", 145, 162, 50, 14, kGroup | kTabStop, kCorner},
          {2, K::kPushButton, "キャンセル", 200, 162, 50, 14, kTabStop, kCorner},
      },
      true};
  return tmpl;
}

}  // namespace res
