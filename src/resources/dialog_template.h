// Dialog templates as data, and the one builder that turns them into
// widgets.
//
// A template gives the dialog and each control in dialog units: a quarter
// of the dialog font's average character width across, an eighth of its
// height down. The builder converts them into pixels (x * avgW / 4,
// y * avgH / 8, rounded half away from zero), so every dialog keeps its
// proportions whatever font the platform resolves.
//
// Controls are created as direct children of the dialog, in template order,
// which is also the tab order. Group boxes and frames are put beneath the
// other controls, so they never hide the controls they surround. Radio
// buttons form one exclusive group per run of buttons that starts with a
// button flagged kGroup (or with the first radio button after another
// control that has kGroup); the button ids of such a QButtonGroup are the
// positions 0, 1, 2, ... in the run, which is the radio group index of data
// exchange. A run whose first button has kTabStop is one tab stop: Tab
// reaches its checked button, the arrow keys move within the run and check
// the button they reach.
//
// The builder wires nothing: each dialog connects its own buttons (ids 1
// and 2 are OK and Cancel by convention).
//
// At its natural size a dialog shows its template as it stands. A
// resizable template's dialog can be made larger or smaller by the user,
// and any dialog is made smaller where the screen is (window_fit.h): each
// control then follows the difference as its Follow says, so that its
// lists take the room given or give it up, and whatever stands beside or
// below them moves with their edges. A resizable dialog keeps the size it
// was closed at for the rest of the run, for the next dialog of its
// template.
#pragma once

#include <QIcon>

#include <QRect>
#include <QSize>
#include <QWidget>
#include <map>
#include <vector>

#include "resources/dialog_follow.h"

class QButtonGroup;
class QDialog;
class QFont;
class QListView;

namespace res {

enum class ControlKind {
  kPushButton,
  kDefPushButton,
  kEdit,
  kListBox,
  kListView,  // a list box whose lines come from a model the dialog sets (QListView)
  kTreeView,  // lines in columns, or a tree, from a model the dialog sets (QTreeView)
  kStaticLeft,
  kStaticCenter,
  kStaticRight,
  kGroupBox,
  kRadio,
  kCheckBox,
  kComboBox,  // a drop-down list whose items the dialog adds (QComboBox)
  kIcon,
  kBlackFrame,
};

// Control styles; combine with |.
enum ControlFlag : unsigned {
  kNone = 0,
  kTabStop = 1u << 0,
  kGroup = 1u << 1,         // starts a group (radio runs, arrow-key groups)
  kDisabled = 1u << 2,
  kHidden = 1u << 3,
  kBorder = 1u << 4,
  kMultiline = 1u << 5,     // edit: several lines
  kUpperCase = 1u << 6,     // edit: typed letters become capitals
  kAutoHScroll = 1u << 7,   // edit: scrolls horizontally
  kReadOnly = 1u << 8,      // edit
  kCentreText = 1u << 9,    // edit: centred text
  kNoHideSel = 1u << 10,    // edit: selection kept visible
  kHScroll = 1u << 11,      // horizontal scroll bar
  kVScroll = 1u << 12,      // vertical scroll bar
  kSorted = 1u << 13,       // list box keeps its lines in ascending text order (a list
                            // view's model does); a tree view sorts by a clicked header
  kMultiColumn = 1u << 14,  // list box fills columns top to bottom
  kNotify = 1u << 15,       // list box reports selection and double clicks
  kNoIntegralHeight = 1u << 16,
  kUseTabStops = 1u << 17,  // list box expands tabs
  kPath = 1u << 18,         // edit: a path, cut in its middle while unfocused (CPathEdit)
};

struct ControlTemplate {
  int id;              // control id; -1 for controls nobody addresses
  ControlKind kind;
  const char* text;    // UTF-8 window text; for icons a resource path or ""
  int x, y, w, h;      // dialog units, relative to the client area
  unsigned flags;      // ControlFlag bits
  Follow follow = {};  // how it follows a dialog of another size
};

struct DialogTemplate {
  int id;                // resource number (101 = horse name dialog, ...)
  const char* caption;   // UTF-8
  int x, y, w, h;        // dialog units; w, h give the client area
  const char* fontFace;  // dialog font face ("System", "ＭＳ 明朝", ...)
  int pointSize;
  std::vector<ControlTemplate> controls;
  bool resizable = false;  // the user may change its size
};

// The result of a build. Widgets are owned by the dialog.
struct BuiltDialog {
  std::map<int, QWidget*> controls;          // id -> widget (ids >= 0 only)
  std::vector<QButtonGroup*> radioGroups;    // in template order
  QSize baseUnits;                           // average char width, height (px)
  QSize naturalSize;                         // the template's client size (px)

  // The widget of `id` cast to T, or nullptr.
  template <class T>
  T* Get(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : qobject_cast<T*>(it->second);
  }
  // The radio group whose first button has `firstId`, or nullptr.
  QButtonGroup* RadioGroup(int firstId) const;
};

// The dialog base units of `font` in pixels: its average character width,
// the width of "A".."Z" "a".."z" over 52, rounded, and its line height.
QSize DialogBaseUnits(const QFont& font);

// The font of the dialogs of `tmpl`: its face as the font setup resolved
// it, at its point size.
QFont TemplateFont(const DialogTemplate& tmpl);

// Dialog units to pixels with the given base units (MulDiv rounding).
int DuToPixelsX(int du, QSize base);
int DuToPixelsY(int du, QSize base);
QRect DuToPixels(const QRect& du, QSize base);

// Sets the dialog's font, caption and client size (the natural one, or for
// a resizable template the one its last dialog was closed at), creates
// every control of `tmpl` on it, sets the tab order and makes the controls
// follow the dialog's size. The dialog's position is left to the caller
// (PlaceDialog, or the window manager); the screen fit is installed.
BuiltDialog BuildDialog(QDialog& dialog, const DialogTemplate& tmpl);

// The icon in `file` together with its picture for device pixel ratio 2,
// "NAME@2x.png" beside "NAME.png", where there is one.
QIcon LoadIcon(const QString& file);

// Column width of a multi-column list box in pixels (LB_SETCOLUMNWIDTH):
// lines fill a column top to bottom and continue in the next column. The
// line height is the font's unless `lineHeight` is given.
void SetListColumnWidth(QListView* list, int width, int lineHeight = 0);

}  // namespace res
