/*
 * Supplies the cross table dialog's layout as a constant table: the list grows both ways with the
 * dialog, the title line and its frame grow in width, and the buttons and the coefficient line
 * move down with the bottom edge.
 */
#include "resources/cross_dialog_template.h"

namespace res {

const DialogTemplate& CrossDialogTemplate() {
  using K = ControlKind;
  static const DialogTemplate tmpl{
      117, "クロス表", 35, 10, 222, 183, "System", 14,
      {
          {1, K::kDefPushButton, "OK", 165, 162, 42, 13, kTabStop, kCorner},
          {dlg117::kSixGenerations, K::kPushButton, "6代ｸﾛｽ", 117, 162, 42, 13, kTabStop, kCorner},
          {dlg117::kTitle, K::kStaticCenter, "", 14, 10, 195, 8, kNone, kFillWidth},
          {dlg117::kCrossList, K::kListBox, "", 11, 33, 203, 120,
           kBorder | kVScroll | kUseTabStops | kNoIntegralHeight | kNotify, kFill},
          {-1, K::kBlackFrame, "", 10, 7, 203, 14, kNone, kFillWidth},
          {dlg117::kCoefficient, K::kStaticLeft, "", 11, 164, 100, 8, kNone, kBelow},
      },
      true};
  return tmpl;
}

}  // namespace res
