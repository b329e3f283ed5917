// How the controls of a dialog follow its size when it is larger or
// smaller than its template (the dialog builder's part of it, in pixels),
// and the size a resizable dialog keeps for the run.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

class QDialog;
class QWidget;

namespace res {

// How a control follows a dialog that is larger or smaller than its
// natural size: each edge stays (0), moves by half the difference (1) or
// by all of it (2). Two lists side by side share the difference: the
// left one's right edge and the right one's left edge move by half.
struct Follow {
  int8_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Follow&) const = default;
};
inline constexpr Follow kStay{};
inline constexpr Follow kFill{0, 0, 2, 2};          // a list: wider and taller
inline constexpr Follow kFillWidth{0, 0, 2, 0};     // a line above a list: wider
inline constexpr Follow kBelow{0, 2, 2, 2};         // a line below a list: down, wider
inline constexpr Follow kDown{0, 2, 0, 2};          // down
inline constexpr Follow kCorner{2, 2, 2, 2};        // right and down (OK below a list)
inline constexpr Follow kCentred{1, 0, 1, 0};       // centred across (a title)
inline constexpr Follow kCentredDown{1, 2, 1, 2};   // centred across, and down
// Two sides of a dialog that share its room, half each: a line above a
// list, the list, a line below it.
inline constexpr Follow kLeftHalf{0, 0, 1, 0};
inline constexpr Follow kLeftHalfFill{0, 0, 1, 2};
inline constexpr Follow kLeftHalfBelow{0, 2, 1, 2};
inline constexpr Follow kRightHalf{1, 0, 2, 0};
inline constexpr Follow kRightHalfFill{1, 0, 2, 2};
inline constexpr Follow kRightHalfBelow{1, 2, 2, 2};

// The rectangle, in pixels, of a control of natural rectangle `natural` in
// a dialog of natural client size `naturalSize` whose client size is now
// `size`, as `follow` says. A control that keeps its size is kept inside
// the dialog's client area.
QRect FollowedRect(const QRect& natural, Follow follow, QSize naturalSize, QSize size);

// One control of a dialog that follows its size: its natural rectangle in
// pixels (an empty one for a control that keeps its own size and only
// moves, such as an icon).
struct FollowingControl {
  QWidget* widget;
  QRect natural;
  Follow follow;
};

// The smallest client size at which a dialog of natural client size
// `naturalSize` shows its `controls` whole: its lists no smaller than a
// third of their natural size, nothing pushed outside.
QSize SmallestClientSize(const std::vector<FollowingControl>& controls, QSize naturalSize);

// Gives `dialog` its size limits and first size: `naturalSize` for one
// the user does not resize, or for a resizable one (`keepAs` >= 0, the
// number its size is kept under) at least the smallest size, first the
// size the last dialog kept under `keepAs` was closed at. The screen fit
// may make either smaller where the screen is. Lays the controls out at
// every size from then on.
void FollowDialogSize(QDialog& dialog, std::vector<FollowingControl> controls, QSize naturalSize,
                      int keepAs);

// Forgets the sizes kept in this run (tests).
void ForgetKeptSizes();

}  // namespace res
