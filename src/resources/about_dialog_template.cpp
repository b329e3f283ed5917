/*
 * Supplies the about box as a constant table in dialog units, built on the first call and shared
 * afterwards; only the OK button has an id for lookup.
 */
#include "resources/about_dialog_template.h"

namespace res {

const DialogTemplate& AboutDialogTemplate() {
  using K = ControlKind;
  static const DialogTemplate tmpl{
      100, "ZELKOVA のバージョン情報", 22, 22, 213, 49, "System", 10,
      {
          {-1, K::kIcon, ":/zelkova/zelkova-32.png", 4, 4, 18, 20, kNone},
          {-1, K::kStaticLeft, "ZELKOVA ゼルコバ 血統ビューア", 32, 4, 137, 8, kNone},
          {-1, K::kStaticLeft, "Version 100", 32, 12, 42, 8, kNone},
          {1, K::kDefPushButton, "OK", 171, 27, 33, 14, kGroup | kTabStop},
      }};
  return tmpl;
}

}  // namespace res
