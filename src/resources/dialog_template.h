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
#pragma once

#include <QIcon>

#include <QRect>
#include <QSize>
#include <QWidget>
#include <map>
#include <vector>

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
};

struct ControlTemplate {
  int id;              // control id; -1 for controls nobody addresses
  ControlKind kind;
  const char* text;    // UTF-8 window text; for icons a resource path or ""
  int x, y, w, h;      // dialog units, relative to the client area
  unsigned flags;      // ControlFlag bits
};

struct DialogTemplate {
  int id;                // resource number (101 = horse name dialog, ...)
  const char* caption;   // UTF-8
  int x, y, w, h;        // dialog units; w, h give the client area
  const char* fontFace;  // dialog font face ("System", "ＭＳ 明朝", ...)
  int pointSize;
  std::vector<ControlTemplate> controls;
};

// The result of a build. Widgets are owned by the dialog.
struct BuiltDialog {
  std::map<int, QWidget*> controls;          // id -> widget (ids >= 0 only)
  std::vector<QButtonGroup*> radioGroups;    // in template order
  QSize baseUnits;                           // average char width, height (px)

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

// Dialog units to pixels with the given base units (MulDiv rounding).
int DuToPixelsX(int du, QSize base);
int DuToPixelsY(int du, QSize base);
QRect DuToPixels(const QRect& du, QSize base);

// Sets the dialog's font, caption and fixed client size, creates every
// control of `tmpl` on it and sets the tab order. The dialog's position is
// left to the caller (PlaceDialog, or the window manager).
BuiltDialog BuildDialog(QDialog& dialog, const DialogTemplate& tmpl);

// The icon in `file` together with its picture for device pixel ratio 2,
// "NAME@2x.png" beside "NAME.png", where there is one.
QIcon LoadIcon(const QString& file);

// Column width of a multi-column list box in pixels (LB_SETCOLUMNWIDTH):
// lines fill a column top to bottom and continue in the next column. The
// line height is the font's unless `lineHeight` is given.
void SetListColumnWidth(QListView* list, int width, int lineHeight = 0);

}  // namespace res
