#include "resources/analysis_dialog_template.h"

namespace res {

// In the cross table's font, with its framed title line and OK button.
const DialogTemplate& AnalysisDialogTemplate() {
  using K = ControlKind;
  namespace ids = dlg124;
  static const DialogTemplate tmpl{
      124, "血統分析", 35, 10, 460, 262, "System", 14,
      {
          {ids::kDepthLabel, K::kStaticLeft, "世代(&G):", 11, 27, 34, 8, kNone},
          {ids::kDepth, K::kComboBox, "", 46, 25, 50, 12, kGroup | kTabStop},
          // The crosses take the width the counts of the generations leave.
          {ids::kCrosses, K::kTreeView, "", 11, 42, 262, 172,
           kBorder | kHScroll | kVScroll | kGroup | kTabStop},
          {ids::kGenerations, K::kTreeView, "", 279, 42, 170, 172,
           kBorder | kHScroll | kVScroll | kGroup | kTabStop},
          {ids::kCoefficient, K::kStaticLeft, "", 11, 218, 438, 8, kNone},
          {ids::kAncestorCoefficient, K::kStaticLeft, "", 11, 228, 438, 8, kNone},
          {1, K::kDefPushButton, "OK", 407, 242, 42, 13, kGroup | kTabStop},
          {ids::kTitle, K::kStaticCenter, "", 14, 10, 432, 8, kNone},
          {ids::kTitleFrame, K::kBlackFrame, "", 10, 7, 440, 14, kNone},
      }};
  return tmpl;
}

}  // namespace res
