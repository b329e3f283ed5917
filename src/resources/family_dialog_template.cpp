#include "resources/family_dialog_template.h"

namespace res {

// Both in the cross table's font, with its framed title line and OK button.
// The list takes the room of a larger dialog.
const DialogTemplate& FamilyListDialogTemplate() {
  using K = ControlKind;
  namespace ids = dlgfamily;
  static const DialogTemplate tmpl{
      121, "産駒一覧", 35, 10, 320, 214, "System", 14,
      {
          {ids::kHorses, K::kTreeView, "", 11, 26, 298, 152,
           kBorder | kHScroll | kVScroll | kSorted | kGroup | kTabStop, kFill},
          {1, K::kDefPushButton, "OK", 267, 195, 42, 13, kGroup | kTabStop, kCorner},
          {ids::kTitle, K::kStaticCenter, "", 14, 10, 292, 8, kNone, kFillWidth},
          {ids::kCount, K::kStaticLeft, "", 11, 182, 250, 8, kNone, kBelow},
          {ids::kNote, K::kStaticLeft, "", 11, 193, 250, 8, kNone, kBelow},
          {-1, K::kBlackFrame, "", 10, 7, 300, 14, kNone, kFillWidth},
      },
      true};
  return tmpl;
}

const DialogTemplate& FemaleFamilyDialogTemplate() {
  using K = ControlKind;
  namespace ids = dlgfamily;
  static const DialogTemplate tmpl{
      122, "牝系", 35, 10, 320, 230, "System", 14,
      {
          // The three mares are one tab stop, moved through with the arrow keys.
          {ids::kDam, K::kRadio, "母", 14, 26, 292, 10, kGroup | kTabStop, kFillWidth},
          {ids::kGrandDam, K::kRadio, "祖母", 14, 36, 292, 10, kNone, kFillWidth},
          {ids::kThirdDam, K::kRadio, "曾祖母", 14, 46, 292, 10, kNone, kFillWidth},
          {ids::kHorses, K::kTreeView, "", 11, 60, 298, 134,
           kBorder | kHScroll | kVScroll | kSorted | kGroup | kTabStop, kFill},
          {1, K::kDefPushButton, "OK", 267, 211, 42, 13, kGroup | kTabStop, kCorner},
          {ids::kTitle, K::kStaticCenter, "", 14, 10, 292, 8, kNone, kFillWidth},
          {ids::kCount, K::kStaticLeft, "", 11, 198, 250, 8, kNone, kBelow},
          {ids::kNote, K::kStaticLeft, "", 11, 209, 250, 8, kNone, kBelow},
          {-1, K::kBlackFrame, "", 10, 7, 300, 14, kNone, kFillWidth},
      },
      true};
  return tmpl;
}

}  // namespace res
