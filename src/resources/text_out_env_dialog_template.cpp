#include "resources/text_out_env_dialog_template.h"

namespace res {

const DialogTemplate& TextOutEnvDialogTemplate() {
  using K = ControlKind;
  // The ids jump from 110 to 121, so the chosen mode is the button's position in the run, not an
  // id offset: kFive is position 2. The run starts at kThree through kGroup and ends before the
  // check box. BuildDialog does not apply x and y, so the -20 matters only to code that places the
  // dialog.
  static const DialogTemplate tmpl{
      112, "テキスト出力環境", 15, -20, 126, 100, "system", 10,
      {
          {dlg112::kThree, K::kRadio, "三代", 16, 16, 27, 10, kGroup},
          {dlg112::kFour, K::kRadio, "四代", 48, 16, 27, 10, kNone},
          {dlg112::kFive, K::kRadio, "五代", 80, 16, 27, 10, kNone},
          {dlg112::kSix, K::kRadio, "六代", 16, 28, 27, 10, kNone},
          {dlg112::kSeven, K::kRadio, "七代", 48, 28, 27, 10, kNone},
          {dlg112::kAppend, K::kCheckBox, "追加モード", 8, 48, 51, 10, kGroup | kTabStop},
          {dlg112::kFileLabel, K::kStaticLeft, "ﾌｧｲﾙ名", 9, 61, 26, 8, kNone},
          {dlg112::kFileName, K::kEdit, "", 38, 59, 80, 12,
           kBorder | kAutoHScroll | kUpperCase | kTabStop},
          {1, K::kDefPushButton, "OK", 18, 82, 41, 12, kGroup | kTabStop},
          {2, K::kPushButton, "Cancel", 68, 82, 41, 12, kTabStop},
          {-1, K::kGroupBox, "設定", 5, 5, 116, 39, kNone},
      }};
  return tmpl;
}

}  // namespace res
