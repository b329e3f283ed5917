#include "shell/window_fit.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The widths of the frame the window manager gave the last framed window.
QMargins& LastSeenMargins() {
  static QMargins margins;
  return margins;
}

// The margins a shown window was last fitted with, kept on the window.
const char kFittedMargins[] = "zelkovaFittedMargins";
// Margins no frame has: a window fitted before anyone placed it.
const QMargins kUnplaced(-1, -1, -1, -1);
// The time a frame is given to settle before it is fitted again, and the
// timer that waits for it, a child of the window.
constexpr int kSettleMs = 60;
const char kSettleTimer[] = "zelkovaFrameSettle";

QSize Extra(const QMargins& m) { return QSize(m.left() + m.right(), m.top() + m.bottom()); }

QMargins OwnMargins(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

bool ShownNormally(const QWidget* window) {
  return window->isVisible() && !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized |
                                                           Qt::WindowFullScreen));
}

// The windows a window manager frames and places: main windows, dialogs
// and tool windows; never menus, tooltips or the splash screen.
bool IsFramedKind(const QWidget* widget) {
  if (!widget->isWindow()) return false;
  switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool: return true;
    default: return false;
  }
}

// Frame widths that differ by more than the logical pixel that rounding
// at a fractional scale makes them differ by from one reading to the next.
bool MarginsDiffer(const QMargins& a, const QMargins& b) {
  const QMargins d = a - b;
  return std::abs(d.left()) > 1 || std::abs(d.top()) > 1 || std::abs(d.right()) > 1 ||
         std::abs(d.bottom()) > 1;
}

bool IsFractional(qreal ratio) { return std::abs(ratio - std::round(ratio)) > 0.01; }

class CScreenFit : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit CScreenFit(QObject* parent) : QObject(parent) {}

  // A window manager may change a frame without moving or resizing the
  // window inside it (a new theme, a larger title font); it then sets the
  // window's frame-extents property. Any property change of an X window
  // has every shown window's frame looked at again, once the platform has
  // taken the change in.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    constexpr uint8_t kPropertyNotify = 28;  // XCB_PROPERTY_NOTIFY
    if (eventType != "xcb_generic_event_t" || m_bRecheckPending) return false;
    const uint8_t type = *static_cast<const uint8_t*>(message) & 0x7f;
    if (type != kPropertyNotify) return false;
    m_bRecheckPending = true;
    QTimer::singleShot(0, this, [this] {
      m_bRecheckPending = false;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!IsFramedKind(window) || m_bFitting) continue;
        m_bFitting = true;
        Handle(window, QEvent::Move);
        m_bFitting = false;
      }
    });
    return false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowActivate:
      case QEvent::WindowStateChange:
      case QEvent::Expose: break;
      default: return false;
    }
    if (m_bFitting) return false;
    QWidget* window = WidgetOf(watched);
    if (!window || !IsFramedKind(window)) return false;
    m_bFitting = true;
    Handle(window, event->type());
    m_bFitting = false;
    return false;
  }

 private:
  // The widget of an event: the widget itself, or the top-level widget
  // whose native window got an expose.
  static QWidget* WidgetOf(QObject* watched) {
    if (watched->isWidgetType()) return static_cast<QWidget*>(watched);
    if (!watched->isWindowType()) return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->windowHandle() == watched) return widget;
    return nullptr;
  }

  static void Handle(QWidget* window, QEvent::Type type) {
    const QMargins own = OwnMargins(window);
    if (!own.isNull()) LastSeenMargins() = own;
    if (type == QEvent::Hide) {
      window->setProperty(kFittedMargins, QVariant());
      return;
    }
    if (type == QEvent::Show) {
      // Fitted now with the widths expected. A window the window manager
      // places itself is fitted again once its frame, and with it its
      // place, is known.
      if (!ShownNormally(window)) return;
      const bool placed = window->testAttribute(Qt::WA_Moved) || !own.isNull();
      window->setProperty(kFittedMargins,
                          QVariant::fromValue(placed ? ExpectedFrameMargins(window) : kUnplaced));
      FitWindowToScreen(window);
      return;
    }
    // Its own widths known and other than those it was fitted with: fitted
    // again once the window manager is done. While it frames a window, the
    // widths and the window's place can read half-updated for a moment.
    if (NeedsRefit(window)) SettleThenRefit(window);
  }

  static bool NeedsRefit(const QWidget* window) {
    const QVariant fitted = window->property(kFittedMargins);
    const QMargins own = OwnMargins(window);
    return fitted.isValid() && !own.isNull() && ShownNormally(window) &&
           MarginsDiffer(fitted.value<QMargins>(), own);
  }

  static void SettleThenRefit(QWidget* window) {
    auto* timer = window->findChild<QTimer*>(QLatin1String(kSettleTimer), Qt::FindDirectChildrenOnly);
    if (!timer) {
      timer = new QTimer(window);
      timer->setObjectName(QLatin1String(kSettleTimer));
      timer->setSingleShot(true);
      timer->setInterval(kSettleMs);
      QObject::connect(timer, &QTimer::timeout, window, [window] {
        if (!NeedsRefit(window)) return;
        window->setProperty(kFittedMargins, QVariant::fromValue(OwnMargins(window)));
        FitWindowToScreen(window);
      });
    }
    timer->start();  // again from now at each change
  }

  bool m_bFitting = false;
  bool m_bRecheckPending = false;
};

}  // namespace

QRect FitRectInto(QRect frame, const QRect& area) {
  if (area.isEmpty() || area.contains(frame)) return frame;
  frame.setSize(frame.size().boundedTo(area.size()));
  frame.moveLeft(std::clamp(frame.left(), area.left(), area.left() + area.width() - frame.width()));
  frame.moveTop(std::clamp(frame.top(), area.top(), area.top() + area.height() - frame.height()));
  return frame;
}

QRect AvailableAreaFor(const QWidget* window, const QRect& frame) {
  QScreen* best = nullptr;
  qint64 bestArea = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry().intersected(frame);
    const qint64 area = qint64(common.width()) * common.height();
    if (area > bestArea) {
      best = screen;
      bestArea = area;
    }
  }
  if (!best && window) best = window->screen();
  if (!best) best = QGuiApplication::primaryScreen();
  if (!best) return QRect();
  QRect area = best->availableGeometry();
  if (IsFractional(best->devicePixelRatio())) area.adjust(0, 0, -1, -1);
  return area;
}

QMargins ExpectedFrameMargins(const QWidget* window) {
  if (!window || (window->windowFlags() & Qt::FramelessWindowHint)) return QMargins();
  const QMargins own = OwnMargins(window);
  return own.isNull() ? LastSeenMargins() : own;
}

QRect ExpectedFrameGeometry(const QWidget* window) {
  const QMargins own = OwnMargins(window);
  const QMargins margins = ExpectedFrameMargins(window);
  // Unframed, the frame's corner is where the window was moved to. Framed,
  // the frame stands around the inside, whose place stays true when the
  // frame changes (Qt's corner of the frame is then still the old one's).
  const QPoint corner = own.isNull() ? window->pos()
                                     : window->geometry().topLeft() - QPoint(own.left(), own.top());
  return QRect(corner, window->size() + Extra(margins));
}

void FitWindowToScreen(QWidget* window) {
  if (!window || !window->isWindow() || !ShownNormally(window)) return;
  const QMargins margins = ExpectedFrameMargins(window);
  const QRect frame = ExpectedFrameGeometry(window);
  QRect fitted = FitRectInto(frame, AvailableAreaFor(window, frame));
  if (fitted == frame) return;
  const QSize inside = (fitted.size() - Extra(margins)).expandedTo(QSize(1, 1));
  // Smaller than its minimum where the screen is smaller still.
  const QSize minimum = window->minimumSize();
  if (minimum.width() > inside.width() || minimum.height() > inside.height())
    window->setMinimumSize(minimum.boundedTo(inside));
  if (!OwnMargins(window).isNull()) {
    // Framed: the inside is put where the frame must stand around it (the
    // frame's corner Qt keeps may still be that of the frame before).
    window->setGeometry(QRect(fitted.topLeft() + QPoint(margins.left(), margins.top()), inside));
    return;
  }
  if (inside != window->size()) window->resize(inside);
  // A window nobody placed is the window manager's to place; it is moved
  // in only once its frame is known and reaches outside.
  if (window->testAttribute(Qt::WA_Moved) && fitted.topLeft() != frame.topLeft())
    window->move(fitted.topLeft());
}

void InstallScreenFit() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  auto* fit = new CScreenFit(qApp);
  qApp->installEventFilter(fit);
  qApp->installNativeEventFilter(fit);
}
