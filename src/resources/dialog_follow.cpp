// Dialogs of another size than their template's: the controls follow the
// difference (Follow), resizable dialogs keep their size for the run.
#include "resources/dialog_follow.h"

#include <QDialog>
#include <QWidget>
#include <QEvent>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace res {

namespace {

// A list given up for a smaller screen keeps a third of its natural size.
constexpr int kKeptPart = 3;

// The shift of an edge that moves by `halves` halves of `delta`.
int Shift(int delta, int halves) { return delta * halves / 2; }

// ceil(n / d) for d > 0.
int CeilDiv(int n, int d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// Nothing limits the shrinking along an axis.
constexpr int kUnlimited = std::numeric_limits<int>::min();

// The smallest difference (<= 0) along one axis at which the edges
// [start, end) of a control in a client of extent `natural`, moving by
// `startHalves` and `endHalves` halves of it, leave the control whole: no
// smaller than a third of itself, and inside the client.
int SmallestDelta(int start, int end, int startHalves, int endHalves, int natural) {
  int smallest = kUnlimited;
  const int grow = endHalves - startHalves;
  if (grow > 0) smallest = std::max(smallest, CeilDiv(-(end - start) * 2 * (kKeptPart - 1) / kKeptPart, grow));
  if (endHalves < 2) smallest = std::max(smallest, CeilDiv((end - natural) * 2, 2 - endHalves));
  if (startHalves > 0) smallest = std::max(smallest, CeilDiv(-start * 2, startHalves));
  return smallest == kUnlimited ? kUnlimited : std::min(0, smallest);
}

std::map<int, QSize>& KeptSizes() {
  static std::map<int, QSize> sizes;
  return sizes;
}

// Lays the controls out at every size of the dialog, and keeps a resizable
// one's size as it is closed.
class CFollowLayout : public QObject {
 public:
  CFollowLayout(QDialog& dialog, std::vector<FollowingControl> controls, QSize naturalSize,
                int keepAs)
      : QObject(&dialog),
        m_dialog(dialog),
        m_controls(std::move(controls)),
        m_naturalSize(naturalSize),
        m_nKeepAs(keepAs) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &m_dialog) return false;
    if (event->type() == QEvent::Resize) {
      for (const FollowingControl& c : m_controls) {
        const QRect rect = FollowedRect(c.natural, c.follow, m_naturalSize, m_dialog.size());
        if (c.natural.isEmpty())
          c.widget->move(rect.topLeft());  // an icon keeps its own size
        else
          c.widget->setGeometry(rect);
      }
    } else if (event->type() == QEvent::Hide && m_nKeepAs >= 0) {
      KeptSizes()[m_nKeepAs] = m_dialog.size();
    }
    return false;
  }

 private:
  QDialog& m_dialog;
  std::vector<FollowingControl> m_controls;
  QSize m_naturalSize;
  int m_nKeepAs;
};

}  // namespace

QRect FollowedRect(const QRect& natural, Follow follow, QSize naturalSize, QSize size) {
  const int dx = size.width() - naturalSize.width();
  const int dy = size.height() - naturalSize.height();
  int left = natural.left() + Shift(dx, follow.left);
  int right = natural.left() + natural.width() + Shift(dx, follow.right);
  int top = natural.top() + Shift(dy, follow.top);
  int bottom = natural.top() + natural.height() + Shift(dy, follow.bottom);
  // A control of its own size (a button) stays inside, however small the
  // dialog was made.
  if (follow.left == follow.right && right > size.width()) {
    left -= std::min(left, right - size.width());
    right = left + natural.width();
  }
  if (follow.top == follow.bottom && bottom > size.height()) {
    top -= std::min(top, bottom - size.height());
    bottom = top + natural.height();
  }
  return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

QSize SmallestClientSize(const std::vector<FollowingControl>& controls, QSize naturalSize) {
  int dx = kUnlimited;
  int dy = kUnlimited;
  for (const FollowingControl& c : controls) {
    const QRect& r = c.natural;
    const Follow f = c.follow;
    dx = std::max(dx, SmallestDelta(r.left(), r.left() + r.width(), f.left, f.right, naturalSize.width()));
    dy = std::max(dy, SmallestDelta(r.top(), r.top() + r.height(), f.top, f.bottom, naturalSize.height()));
  }
  // No control at all, or none that limits the shrinking: the natural size.
  if (dx == kUnlimited) dx = 0;
  if (dy == kUnlimited) dy = 0;
  return naturalSize + QSize(dx, dy);
}

void FollowDialogSize(QDialog& dialog, std::vector<FollowingControl> controls, QSize naturalSize,
                      int keepAs) {
  // A dialog the user does not resize keeps its natural size, and one he
  // does keeps it as its largest in a direction in which nothing follows;
  // the screen fit (shell/window_fit) may still make either smaller, down
  // to the screen.
  const QSize smallest = keepAs >= 0 ? SmallestClientSize(controls, naturalSize) : naturalSize;
  dialog.setMinimumSize(smallest);
  bool across = false, down = false;
  if (keepAs >= 0) {
    for (const FollowingControl& c : controls) {
      across = across || c.follow.left != 0 || c.follow.right != 0;
      down = down || c.follow.top != 0 || c.follow.bottom != 0;
    }
  }
  dialog.setMaximumSize(across ? QWIDGETSIZE_MAX : naturalSize.width(),
                        down ? QWIDGETSIZE_MAX : naturalSize.height());
  const auto kept = keepAs >= 0 ? KeptSizes().find(keepAs) : KeptSizes().end();
  dialog.resize(kept == KeptSizes().end() ? naturalSize : kept->second.expandedTo(smallest));
  new CFollowLayout(dialog, std::move(controls), naturalSize, keepAs);
}

void ForgetKeptSizes() { KeptSizes().clear(); }

}  // namespace res
