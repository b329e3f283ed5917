/*
 * Lays out dialog 114 as four rows of label, path edit and folder chooser above a line of three
 * buttons. Tab passes the four edits, then the buttons, and reaches the choosers last, because
 * their rows come after Cancel in the table.
 */
#include "resources/path_dialog_template.h"

namespace res {

const DialogTemplate& PathDialogTemplate() {
  using K = ControlKind;
  // For the choosers: each edit ends at 56 + 121 = 177 and its chooser starts at 180. The edits
  // widen with the dialog, so the choosers must move along with their right ends to keep that gap
  // of 3.
  constexpr Follow kRight{2, 0, 2, 0};
  constexpr Follow kCentred{1, 0, 1, 0};
  // Shared by the four edits, so that kPath shortens every one of them alike.
  constexpr unsigned kPathEdit = kBorder | kTabStop | kAutoHScroll | kPath;
  static const DialogTemplate tmpl{
      114, "ディレクトリ設定", 10, 10, 200, 98, "system", 10,
      {
          // The edits leave room for a folder chooser at their right end;
          // a wider dialog widens them.
          {dlg114::kDataDir, K::kEdit, "", 56, 7, 121, 12, kPathEdit, kFillWidth},
          {dlg114::kTxtDir, K::kEdit, "", 56, 23, 121, 12, kPathEdit, kFillWidth},
          {dlg114::kSeisekiDir, K::kEdit, "", 56, 39, 121, 12, kPathEdit, kFillWidth},
          {dlg114::kG1Dir, K::kEdit, "", 56, 55, 121, 12, kPathEdit, kFillWidth},
          {1, K::kDefPushButton, "OK", 40, 78, 37, 14, kGroup | kTabStop, kCentred},
          {dlg114::kImport, K::kPushButton, "PATH.DEF 取込み", 81, 78, 72, 14, kTabStop, kCentred},
          {2, K::kPushButton, "Cancel", 157, 78, 37, 14, kTabStop, kCentred},
          {dlg114::kChooseDataDir, K::kPushButton, "...", 180, 7, 13, 12, kTabStop, kRight},
          {dlg114::kChooseTxtDir, K::kPushButton, "...", 180, 23, 13, 12, kTabStop, kRight},
          {dlg114::kChooseSeisekiDir, K::kPushButton, "...", 180, 39, 13, 12, kTabStop, kRight},
          {dlg114::kChooseG1Dir, K::kPushButton, "...", 180, 55, 13, 12, kTabStop, kRight},
          {-1, K::kStaticLeft, "TEXT PATH", 6, 25, 37, 8, kGroup},
          {-1, K::kStaticLeft, "DAT PATH", 6, 9, 38, 8, kGroup},
          {-1, K::kStaticLeft, "SEISEKI PATH", 6, 41, 49, 8, kGroup},
          {-1, K::kStaticLeft, "G1 PATH", 6, 57, 33, 8, kGroup},
      },
      true};
  return tmpl;
}

}  // namespace res
