// The chart's layout in the window: its size for the client area, the
// generations and the zoom, the scroll bars of a chart larger than the
// window, the wheel, and the boxes and hit tests where it is scrolled to.
#include <QScrollBar>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "database/pedigree_doc.h"
#include "database/sire_lines.h"
#include "resources/dialog_fonts.h"
#include "settings/line_sires.h"
#include "view/chart_placement.h"
#include "view/chart_render.h"
#include "view/chart_size.h"
#include "view/pedigree_view.h"

namespace {

// Zoom steps multiply: two of them enlarge a side of 800 to 800 * 1.5625 = 1250.
constexpr qreal kZoomFactor = 1.25;
// The wheel's step in the scroll bars' units: three lines of names.
constexpr int kWheelLines = 3;

// `size` times the zoom of `steps`, each side rounded.
QSize Zoomed(QSize size, int steps) {
  const qreal factor = std::pow(kZoomFactor, steps);
  return QSize(qRound(size.width() * factor), qRound(size.height() * factor));
}

// The chart's point `at` of a chart of `from` on a chart of `to`.
QPointF Rescaled(QPointF at, QSize from, QSize to) {
  // Scales each direction by itself: x = 300 on a chart 1000 wide becomes 375 on one of 1250. An
  // empty `from` side gives 0 instead of a division by zero.
  return QPointF(from.width() > 0 ? at.x() * to.width() / from.width() : 0,
                 from.height() > 0 ? at.y() * to.height() / from.height() : 0);
}

}  // namespace

// With no pedigree, or one too small to draw, the view's own generation setting decides the
// layout.
int CPedigreeView::LaidOutGenerations() const {
  const int shown = m_bPedigree ? ShownGenerations(m_doc.Shown()) : 0;
  return shown != 0 ? shown : m_nGenerations;
}

QSize CPedigreeView::ReadableChartSize(int generations) const {
  // An invalid QSize has sides of -1, so expandedTo in LayOutChart ignores it and five generations
  // shrink with the window without a lower limit.
  if (generations <= chart::kFewestGenerations) return QSize();
  const qreal ratio = devicePixelRatioF();
  const qreal smallest =
      chart::PixelsOfPoints(res::SmallestDialogFont().pointSizeF(), logicalDpiY()) * ratio;
  const QSize pixels =
      chart::ReadableChartPixels(generations, smallest, m_strEngFont, m_strJpnFont, this);
  // The size was found in device pixels; it is divided back to the widget's units and rounded up
  // so that the text does not fall below the readable size.
  return QSize(qCeil(pixels.width() / ratio), qCeil(pixels.height() / ratio));
}

// Brings the chart size, legend height and scroll bars up to date. The accessors below call it
// first, so they may be used right after a change of size, zoom or pedigree; with an unchanged key
// it returns at once.
void CPedigreeView::LayOutChart() const {
  const QList<chart::LegendEntry> legend = m_bPedigree ? m_lines.legend : QList<chart::LegendEntry>();
  const LayoutKey key{size(), LaidOutGenerations(), m_nZoomStep, devicePixelRatioF(), legend};
  if (key == m_laidOutFor) return;
  // Stored before the work starts, so a call that comes back here while the bars below are changed
  // finds the key equal and does not lay out again.
  m_laidOutFor = key;
  m_nLegendHeight = 0;
  // The legend gets at most half the window's height, which leaves the other half for the chart.
  if (!legend.isEmpty())
    m_nLegendHeight = std::min(height() / 2, chart::LegendHeight(legend, width(), LegendLineHeight()));
  const int client = height() - m_nLegendHeight;
  const QSize least = ReadableChartSize(key.generations);
  const int across = m_pVertical->sizeHint().width();
  const int down = m_pHorizontal->sizeHint().height();
  // A scroll bar takes room from the chart, which may then need the other.
  bool horizontal = false, vertical = false;
  QSize area;
  auto barsFor = [&](auto chartOf) {
    horizontal = vertical = false;
    // Three passes let one bar bring in the other. A chart of 790 x 700 in a window of 800 x 600
    // with 16-pixel bars first needs only the vertical bar; that leaves 784 across, so pass 2 adds
    // the horizontal one, and pass 3 works out the area with both.
    for (int pass = 0; pass < 3; ++pass) {
      area = QSize(width() - (vertical ? across : 0), client - (horizontal ? down : 0));
      m_chartSize = chartOf(area);
      horizontal = m_chartSize.width() > area.width();
      vertical = m_chartSize.height() > area.height();
    }
  };
  // The fit: the area the bars leave, at least the readable size; a zoom
  // is that many steps larger than the fit.
  barsFor([&](QSize room) { return room.expandedTo(least).expandedTo(QSize(1, 1)); });
  if (m_nZoomStep > 0) {
    // Taken from the fitted size before barsFor runs again, because barsFor overwrites
    // m_chartSize. The zoomed size no longer depends on the room the bars leave.
    const QSize zoomed = Zoomed(m_chartSize, m_nZoomStep);
    barsFor([zoomed](QSize) { return zoomed; });
  }
  // The height divided by 2^generations is one name box: 640 pixels over five generations give
  // steps of 20.
  const int lineStep = std::max(1, m_chartSize.height() >> key.generations);
  auto place = [](QScrollBar* bar, bool shown, QRect where, int range, int page, int step) {
    bar->setHidden(!shown);
    bar->setGeometry(where);
    // The range ends where the chart's far edge meets the viewport: a chart of 1250 in a page of
    // 800 scrolls to 450. A hidden bar gets the range 0 to 0, which resets its value, so
    // ScrollOffset needs no special case.
    bar->setRange(0, shown ? std::max(0, range - page) : 0);
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(step);
  };
  place(m_pHorizontal, horizontal, QRect(0, area.height(), area.width(), down),
        m_chartSize.width(), area.width(), lineStep);
  place(m_pVertical, vertical, QRect(area.width(), 0, across, area.height()),
        m_chartSize.height(), area.height(), lineStep);
}

QSize CPedigreeView::ChartSize() const {
  LayOutChart();
  return m_chartSize;
}

QRect CPedigreeView::ChartViewport() const {
  LayOutChart();
  // The bars' own visibility, which a hidden view's children never have.
  return QRect(0, 0, width() - (m_pVertical->isHidden() ? 0 : m_pVertical->width()),
               height() - m_nLegendHeight -
                   (m_pHorizontal->isHidden() ? 0 : m_pHorizontal->height()));
}

QRect CPedigreeView::LegendArea() const {
  LayOutChart();
  // Spans the full window width at the bottom, below the horizontal scroll bar.
  return QRect(0, height() - m_nLegendHeight, width(), m_nLegendHeight);
}

int CPedigreeView::LegendLineHeight() const {
  const qreal smallest =
      chart::PixelsOfPoints(res::SmallestDialogFont().pointSizeF(), logicalDpiY());
  // For a smallest font of 12 pixels: 12 / 0.8 * 1.25 = 18.75, rounded up to 19. The text share of
  // that line then still has a quarter more room than the font's size.
  return qCeil(smallest / chart::kLegendTextShare * 1.25);
}

QPoint CPedigreeView::ScrollOffset() const {
  LayOutChart();
  return QPoint(m_pHorizontal->value(), m_pVertical->value());
}

QRect CPedigreeView::AncestorBox(int index) const {
  const int g = LaidOutGenerations();
  const QSize chartSize = ChartSize();
  const chart::Rect r =
      chart::ToDevice(chart::NameBox(index, g), chartSize.width(), chartSize.height(), g);
  // The result is in the window's coordinates and may lie outside the viewport when the box is
  // scrolled away.
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top).translated(-ScrollOffset());
}

int CPedigreeView::AncestorAt(QPoint pos) const {
  // Points on the legend or the scroll bars are refused here, since adding the scroll offset could
  // otherwise turn them into a point on the hidden part of the chart.
  if (!ChartViewport().contains(pos)) return -1;
  const QPoint at = pos + ScrollOffset();
  return chart::HitTestAncestor(at.x(), at.y(), m_chartSize.width(), m_chartSize.height(),
                                LaidOutGenerations());
}

void CPedigreeView::ZoomBy(int steps, QPoint anchor) {
  const int zoom = std::clamp(m_nZoomStep + steps, 0, kMaxZoomSteps);
  if (zoom == m_nZoomStep) return;
  // The old size and the chart point under the anchor must be read before m_nZoomStep changes,
  // because both accessors lay the chart out for the current step.
  const QSize before = ChartSize();
  const QPointF point = QPointF(anchor + ScrollOffset());
  m_nZoomStep = zoom;
  // The bars need their new ranges first, or the values set below would be cut to the old ones.
  LayOutChart();
  // Keeps the same chart point under the anchor. With the anchor at 400, an offset of 100 and a
  // chart growing from 1000 to 1250, point 500 moves to 625 and the bar goes to 225.
  const QPointF moved = Rescaled(point, before, m_chartSize) - QPointF(anchor);
  m_pHorizontal->setValue(qRound(moved.x()));
  m_pVertical->setValue(qRound(moved.y()));
  update();
  m_host.CommandStateChanged();
}

void CPedigreeView::ScrollIntoView(const QRect& box) {
  // A pixel more each way, for the focus box drawn just outside the name box.
  const QRect wanted = box.adjusted(-2, -2, 2, 2);
  const QRect view = ChartViewport();
  auto follow = [](QScrollBar* bar, int low, int high, int viewLow, int viewHigh) {
    // Moves only by what is missing: a right edge at 830 in a view ending at 799 scrolls by 31,
    // and a box already in view moves nothing.
    if (high > viewHigh) bar->setValue(bar->value() + high - viewHigh);
    if (low < viewLow) bar->setValue(bar->value() - (viewLow - low));
  };
  follow(m_pHorizontal, wanted.left(), wanted.right(), view.left(), view.right());
  follow(m_pVertical, wanted.top(), wanted.bottom(), view.top(), view.bottom());
}

void CPedigreeView::ScrollToSubject() {
  LayOutChart();
  m_pHorizontal->setValue(0);
  // The subject sits at the left edge, halfway down, so the view is centred on the chart's height:
  // 1000 in a viewport of 600 scrolls to 200.
  m_pVertical->setValue((m_chartSize.height() - ChartViewport().height()) / 2);
}

chart::CDevicePlacement CPedigreeView::PlaceOnDevice(qreal ratio) const {
  LayOutChart();
  chart::CDevicePlacement place;
  place.generations = LaidOutGenerations();
  // Sizes and offsets are kept in widget units and rounded one by one: at a ratio of 1.5, 801
  // becomes 1202.
  auto device = [ratio](int v) { return qRound(v * ratio); };
  place.chart = QSize(device(m_chartSize.width()), device(m_chartSize.height()));
  const QPoint offset = ScrollOffset();
  place.offset = QPoint(device(offset.x()), device(offset.y()));
  const QRect view = ChartViewport();
  place.viewport = QRect(0, 0, device(view.width()), device(view.height()));
  return place;
}

ChartLook CPedigreeView::Look() const {
  return ChartLook{m_strEngFont, m_strJpnFont, m_lines.tints};
}

void CPedigreeView::UpdateLines() {
  // The result is kept in m_lines, from which the layout takes the legend and Look the tints, so
  // neither reads the records again. Without a pedigree both are emptied.
  m_lines = m_bPedigree ? chart::ReadChartLines(m_doc, m_aLineSire) : chart::ChartLines();
}

void CPedigreeView::SetLineSires(const std::vector<zelkova::LineSire>& sires) {
  // Entries past the limit are dropped before saving, so the stored list and the one in use agree.
  m_aLineSire.assign(sires.begin(),
                     sires.begin() + std::min(sires.size(), zelkova::kMaxLineSires));
  zelkova::WriteLineSires(m_doc.Profile(), m_aLineSire);
  UpdateLines();
  // A changed legend may need another number of rows, which alters the room for the chart, so the
  // layout precedes the repaint.
  LayOutChart();
  update();
}

void CPedigreeView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutChart();
}

void CPedigreeView::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  if (event->modifiers() & Qt::ControlModifier) {
    event->accept();
    // One wheel event is one zoom step whatever its angle, and the chart point under the pointer
    // stays in place. The event is accepted even without a pedigree, so it does not go on to a
    // parent widget.
    if (m_bPedigree && delta.y() != 0) ZoomBy(delta.y() > 0 ? 1 : -1, event->position().toPoint());
    return;
  }
  // Shift turns the wheel across, as a horizontal wheel does.
  const bool across = delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
  LayOutChart();
  QScrollBar* bar = across ? m_pHorizontal : m_pVertical;
  if (bar->isHidden()) {
    // With nothing to scroll in that direction, the event is left to the default handling, which
    // lets a parent widget have it.
    QWidget::wheelEvent(event);
    return;
  }
  event->accept();
  const int turned = delta.x() != 0 ? delta.x() : delta.y();
  // One notch (120) scrolls three lines of names.
  bar->setValue(bar->value() - turned * kWheelLines * bar->singleStep() / 120);
}
