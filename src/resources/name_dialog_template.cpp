#include "resources/name_dialog_template.h"

namespace res {

const DialogTemplate& NameDialogTemplate() {
  using K = ControlKind;
  static const DialogTemplate tmpl{
      101, "馬名入力ダイアログ", 0, 0, 227, 165, "System", 14,
      {
          // Tab goes from the name to the category, the keys and the list.
          {dlg101::kNameBox, K::kEdit, "", 8, 50, 59, 12, kBorder | kTabStop | kAutoHScroll},
          // The three buttons are one tab stop, moved through with the arrow keys.
          {dlg101::kStallion, K::kRadio, "種牡馬", 17, 12, 47, 10, kGroup | kTabStop},
          {dlg101::kBroodmare, K::kRadio, "繁殖牝馬", 17, 22, 47, 10, kNone},
          {dlg101::kInTraining, K::kRadio, "現役馬", 17, 32, 47, 10, kNone},
          // The keys widen with the dialog, the candidates take its room.
          {dlg101::kKanaKeyboard, K::kListBox, "", 74, 7, 145, 32,
           kBorder | kGroup | kTabStop | kNotify | kMultiColumn | kNoIntegralHeight, kFillWidth},
          {dlg101::kCandidates, K::kListView, "", 74, 45, 145, 104,
           kBorder | kHScroll | kGroup | kTabStop | kNotify | kSorted | kMultiColumn |
               kNoIntegralHeight,
           kFill},
          {1, K::kDefPushButton, "OK", 11, 111, 50, 14, kGroup | kTabStop},
          {2, K::kPushButton, "Cancel", 11, 132, 50, 14, kTabStop},
          {dlg101::kTextOut, K::kCheckBox, "ﾃｷｽﾄﾌｧｲﾙに出力", 5, 96, 68, 10, kGroup | kTabStop},
          {-1, K::kGroupBox, "種別", 8, 3, 59, 42, kNone},
          // The selected candidate's year and parents, or what the list lacks.
          {dlg101::kDetail, K::kStaticLeft, "", 74, 151, 145, 10, kNone, kBelow},
      },
      true};
  return tmpl;
}

}  // namespace res
