#include "resources/dialog_120.h"

namespace res {

const DialogTemplate& Dialog120() {
  using K = ControlKind;
  static const DialogTemplate tmpl{
      120, "仮想配合", 0, 0, 227, 170, "System", 14,
      {
          {dlg120::kSireName, K::kEdit, "", 10, 15, 97, 12, kBorder | kTabStop | kAutoHScroll},
          {dlg120::kSireList, K::kListView, "", 10, 31, 97, 108,
           kBorder | kHScroll | kTabStop | kNotify | kSorted | kNoIntegralHeight},
          {dlg120::kDamName, K::kEdit, "", 120, 15, 97, 12, kBorder | kTabStop | kAutoHScroll},
          {dlg120::kDamList, K::kListView, "", 120, 31, 97, 108,
           kBorder | kHScroll | kTabStop | kNotify | kSorted | kNoIntegralHeight},
          {1, K::kDefPushButton, "配合", 110, 150, 50, 14, kGroup | kTabStop},
          {2, K::kPushButton, "キャンセル", 167, 150, 50, 14, kTabStop},
          {-1, K::kGroupBox, "種牡馬", 5, 3, 107, 141, kNone},
          {-1, K::kGroupBox, "繁殖牝馬", 115, 3, 107, 141, kNone},
      }};
  return tmpl;
}

}  // namespace res
