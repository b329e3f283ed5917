/*
 * Defines template 113, whose message is one sentence split over two statics: the horse's name
 * above, the fixed remainder below. Only the name has an id, so it can be replaced after the build
 * while the remainder stays.
 */
#include "resources/text_out_dialog_template.h"

namespace res {

const DialogTemplate& TextOutDialogTemplate() {
  using K = ControlKind;
  static const DialogTemplate tmpl{
      113, "テキスト出力", 50, 50, 156, 48, "system", 10,
      {
          {1, K::kDefPushButton, "OK", 11, 32, 40, 11, kTabStop},
          {2, K::kPushButton, "Cancel", 58, 32, 40, 11, kTabStop},
          {dlg113::kSettings, K::kPushButton, "設定", 105, 32, 40, 11, kTabStop},
          {dlg113::kHorseName, K::kStaticLeft, "ﾏﾁｶﾈﾀﾝﾎｲｻﾞ", 30, 6, 112, 8, kNone},
          {-1, K::kStaticLeft, "の血統表をﾃｷｽﾄﾌｧｲﾙに出力します", 28, 16, 122, 8, kNone},
          {-1, K::kIcon, "", 7, 6, 18, 20, kNone},  // the application icon
      }};
  return tmpl;
}

}  // namespace res
