// Every occurrence of a repeated ancestor: the outlines of its group's boxes
// while the mouse is over one of them, and the tooltip of its cross; over
// any other name the window shows cut, the whole name as a tooltip.
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "analysis/cross_analysis.h"
#include "database/pedigree_doc.h"
#include "shell/sjis.h"
#include "view/chart_geometry.h"
#include "view/chart_placement.h"
#include "view/name_fit.h"
#include "view/pedigree_view.h"

namespace {

// Magenta: none of the chart's colours (bands, names, lines, repeated names).
const QColor kOutlineColour(255, 0, 255);

// The share of a cross as its tooltip gives it: the cross table's figure
// (`blood`, its shares truncated per generation) over the generations the
// table lists; over eight or nine, which the table's shares do not reach,
// the exact sum of 1 / 2^g over the group's places, to two decimals.
QString ShareText(const zelkova::Pedigree& shown, int group, uint16_t blood) {
  if (shown.m_nGenerations <= zelkova::kMaxGenerations)
    return QString::fromStdString(zelkova::PercentText(blood)).trimmed();
  double share = 0;
  for (const zelkova::RepeatedAncestor& repeated :
       zelkova::RepeatedAncestors(shown, shown.m_nGenerations)) {
    if (repeated.m_nGroup != group) continue;
    for (int index : repeated.m_aIndex) share += 100.0 / double(1 << zelkova::GenerationOfIndex(index));
  }
  return QString::number(share, 'f', 2);
}

}  // namespace

void CPedigreeView::mouseMoveEvent(QMouseEvent* event) {
  const int index = AncestorAt(event->position().toPoint());
  const bool box = m_bPedigree && index > 0;
  const int group = box ? m_doc.Shown().DupGroup(size_t(index)) : 0;
  SetHoverGroup(group);
  const QString tip = group != 0 ? CrossTipText(group) : m_bPedigree ? NameTipText(index) : QString();
  if (!tip.isEmpty()) {
    QToolTip::showText(event->globalPosition().toPoint(), tip, this);
  } else {
    QToolTip::hideText();
  }
  QWidget::mouseMoveEvent(event);
}

void CPedigreeView::leaveEvent(QEvent* event) {
  SetHoverGroup(0);
  QToolTip::hideText();
  QWidget::leaveEvent(event);
}

void CPedigreeView::SetHoverGroup(int group) {
  if (group == m_nHoverGroup) return;
  m_nHoverGroup = group;
  update();
}

QString CPedigreeView::CrossTipText(int group) const {
  QString text;
  const zelkova::Pedigree& shown = m_doc.Shown();
  const zelkova::CrossList crosses = zelkova::CrossesOf(shown, shown.m_nGenerations);
  // The list holds one entry per group, in group order.
  if (group >= 1 && size_t(group) <= crosses.size()) {
    const zelkova::CCrossEntry& cross = *crosses[size_t(group) - 1];
    text = FromSjis(cross.m_strName, SjisText::kFromFiles);
    if (cross.m_nYear != 0) text += QStringLiteral(" %1").arg(cross.m_nYear);
    text += QStringLiteral("  ") + FromSjis(cross.m_strPattern, SjisText::kProgram) + QStringLiteral("  ") +
            ShareText(shown, group, cross.m_nBlood) + QLatin1Char('%');
  }
  return text;
}

QString CPedigreeView::NameTipText(int index) const {
  const zelkova::Pedigree& d = m_doc.Shown();
  const int generations = LaidOutGenerations();
  if (index < 1 || index > chart::LastIndex(generations) || size_t(index) >= d.Size())
    return QString();
  const chart::CDevicePlacement place = PlaceOnDevice(devicePixelRatioF());
  const chart::CNameFit fit(place.chart, this, m_strEngFont, m_strJpnFont, generations);
  const bool repeated = d.DupGroup(size_t(index)) != 0;
  if (!fit.Place(index, d.Name(size_t(index)), repeated).text.cut) return QString();
  QString tip = FromSjis(d.Name(size_t(index)), SjisText::kFromFiles);
  if (d.Year(size_t(index)) != 0)
    tip += QLatin1Char(' ') + QString::fromStdString(chart::YearText(d.Year(size_t(index)))).trimmed();
  return tip;
}

void CPedigreeView::DrawHoverOutlines(QPainter& painter,
                                      const chart::CDevicePlacement& place) const {
  const zelkova::Pedigree& shown = m_doc.Shown();
  // One device pixel just outside each name box, where no text reaches:
  // the names keep a pixel clear of their boxes' edges.
  for (int a = 1; a <= chart::LastIndex(place.generations) && size_t(a) < shown.Size(); ++a) {
    if (shown.DupGroup(size_t(a)) != m_nHoverGroup) continue;
    const chart::Rect b = place.NameBox(a);
    const QRect ring(QPoint(b.left - 1, b.top - 1), QPoint(b.right, b.bottom));
    painter.fillRect(QRect(ring.topLeft(), QSize(ring.width(), 1)), kOutlineColour);
    painter.fillRect(QRect(ring.bottomLeft(), QSize(ring.width(), 1)), kOutlineColour);
    painter.fillRect(QRect(ring.topLeft(), QSize(1, ring.height())), kOutlineColour);
    painter.fillRect(QRect(ring.topRight(), QSize(1, ring.height())), kOutlineColour);
  }
}
