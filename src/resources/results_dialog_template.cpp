#include "resources/results_dialog_template.h"

namespace res {

const DialogTemplate& ResultsDialogTemplate() {
  using K = ControlKind;
  static const DialogTemplate tmpl{
      119, "成績表示", 25, 10, 254, 140, "ＭＳ 明朝", 12,
      // The graded races take the room of a larger dialog; the title and
      // OK stay centred.
      {
          {1, K::kDefPushButton, "OK", 101, 122, 52, 12, kTabStop, kCentredDown},
          {dlg119::kRaces, K::kEdit, "", 89, 26, 159, 85, kMultiline | kBorder | kDisabled,
           kFill},
          {dlg119::kCareer, K::kEdit, "", 7, 26, 77, 13,
           kMultiline | kNoHideSel | kBorder | kDisabled},
          {dlg119::kAges, K::kEdit, "", 7, 44, 77, 53, kMultiline | kBorder | kDisabled},
          {dlg119::kTitle, K::kEdit, "", 55, 7, 144, 13,
           kMultiline | kCentreText | kBorder | kDisabled, kCentred},
      },
      true};
  return tmpl;
}

}  // namespace res
