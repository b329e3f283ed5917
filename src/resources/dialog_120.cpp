/*
 * Describes the planned mating dialog as a constant table: a key list across the top and, below
 * it, two mirrored sides, each with a name edit, a candidate list and a detail line inside a group
 * box. In a wider dialog each side takes half of the added width, while added height goes to the
 * lists and their boxes.
 */
#include "resources/dialog_120.h"

namespace res {

const DialogTemplate& Dialog120() {
  using K = ControlKind;
  // The order of the entries is also the tab order. The group boxes can come last because the
  // builder lowers them beneath the other controls.
  static const DialogTemplate tmpl{
      120, "仮想配合", 0, 0, 227, 208, "System", 14,
      {
          {dlg120::kKanaKeyboard, K::kListBox, "", 10, 5, 207, 32,
           kBorder | kGroup | kTabStop | kNotify | kMultiColumn | kNoIntegralHeight, kFillWidth},
          // The stallions' side and the mares' side share a larger dialog's
          // room, half each.
          {dlg120::kSireName, K::kEdit, "", 10, 53, 97, 12, kBorder | kTabStop | kAutoHScroll,
           kLeftHalf},
          {dlg120::kSireList, K::kListView, "", 10, 69, 97, 97,
           kBorder | kHScroll | kTabStop | kNotify | kSorted | kNoIntegralHeight, kLeftHalfFill},
          {dlg120::kDamName, K::kEdit, "", 120, 53, 97, 12, kBorder | kTabStop | kAutoHScroll,
           kRightHalf},
          {dlg120::kDamList, K::kListView, "", 120, 69, 97, 97,
           kBorder | kHScroll | kTabStop | kNotify | kSorted | kNoIntegralHeight, kRightHalfFill},
          // Under each list: the selected horse's year and parents, or what
          // the search lacks.
          {dlg120::kSireDetail, K::kStaticLeft, "", 10, 168, 97, 10, kNone, kLeftHalfBelow},
          {dlg120::kDamDetail, K::kStaticLeft, "", 120, 168, 97, 10, kNone, kRightHalfBelow},
          {1, K::kDefPushButton, "配合", 110, 188, 50, 14, kGroup | kTabStop, kCorner},
          {2, K::kPushButton, "キャンセル", 167, 188, 50, 14, kTabStop, kCorner},
          {-1, K::kGroupBox, "種牡馬", 5, 41, 107, 141, kNone, kLeftHalfFill},
          {-1, K::kGroupBox, "繁殖牝馬", 115, 41, 107, 141, kNone, kRightHalfFill},
      },
      true};
  return tmpl;
}

}  // namespace res
