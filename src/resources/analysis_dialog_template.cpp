#include "resources/analysis_dialog_template.h"

namespace res {

// In the cross table's font, with its framed title line and OK button. The
// crosses and the counts of the generations stand side by side and share
// what the dialog grows or shrinks by across.
const DialogTemplate& AnalysisDialogTemplate() {
  using K = ControlKind;
  namespace ids = dlg124;
  constexpr Follow kLeftHalf{0, 0, 1, 2};
  constexpr Follow kRightHalf{1, 0, 2, 2};
  static const DialogTemplate tmpl{
      124, "血統分析", 35, 10, 420, 240, "System", 14,
      {
          {ids::kDepthLabel, K::kStaticLeft, "世代(&G):", 11, 27, 34, 8, kNone, kStay},
          {ids::kDepth, K::kComboBox, "", 46, 25, 50, 12, kGroup | kTabStop, kStay},
          {ids::kCrosses, K::kTreeView, "", 11, 42, 262, 150,
           kBorder | kHScroll | kVScroll | kGroup | kTabStop, kLeftHalf},
          {ids::kGenerations, K::kTreeView, "", 279, 42, 130, 150,
           kBorder | kHScroll | kVScroll | kGroup | kTabStop, kRightHalf},
          {ids::kCoefficient, K::kStaticLeft, "", 11, 196, 398, 8, kNone, kBelow},
          {ids::kAncestorCoefficient, K::kStaticLeft, "", 11, 206, 398, 8, kNone, kBelow},
          {1, K::kDefPushButton, "OK", 367, 220, 42, 13, kGroup | kTabStop, kCorner},
          {ids::kTitle, K::kStaticCenter, "", 14, 10, 392, 8, kNone, kFillWidth},
          {ids::kTitleFrame, K::kBlackFrame, "", 10, 7, 400, 14, kNone, kFillWidth},
      },
      true};
  return tmpl;
}

}  // namespace res
