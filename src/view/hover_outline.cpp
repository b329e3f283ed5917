// Every occurrence of a repeated ancestor: the outlines of its group's boxes
// while the mouse is over one of them, and the tooltip of its cross.
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "analysis/cross_analysis.h"
#include "database/pedigree_doc.h"
#include "shell/sjis.h"
#include "view/chart_geometry.h"
#include "view/device_pixels.h"
#include "view/pedigree_view.h"

namespace {

// Magenta: none of the chart's colours (bands, names, lines, repeated names).
const QColor kOutlineColour(255, 0, 255);

}  // namespace

void CPedigreeView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int index = chart::HitTestAncestor(at.x(), at.y(), width(), height());
  const auto& groups = m_doc.Pedigree().m_aDupGroup;
  const int group = m_bPedigree && index > 0 && index <= chart::kLastIndex &&
                            size_t(index) < groups.size()
                        ? groups[size_t(index)]
                        : 0;
  SetHoverGroup(group);
  if (group != 0) {
    QToolTip::showText(event->globalPosition().toPoint(), CrossTipText(group), this);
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

QString CPedigreeView::CrossTipText(int group) {
  QString text;
  m_doc.BuildCrossList();
  // The list holds one entry per group, in group order.
  if (group >= 1 && size_t(group) <= m_doc.m_aCross.size()) {
    const zelkova::CCrossEntry& cross = *m_doc.m_aCross[size_t(group) - 1];
    text = FromSjis(cross.m_strName);
    if (cross.m_nYear != 0) text += QStringLiteral(" %1").arg(cross.m_nYear);
    text += QStringLiteral("  ") + FromSjis(cross.m_strPattern) + QStringLiteral("  ") +
            QString::fromStdString(zelkova::PercentText(cross.m_nBlood)).trimmed() +
            QLatin1Char('%');
  }
  m_doc.ClearCrossList();
  return text;
}

void CPedigreeView::DrawHoverOutlines(QPainter& painter) const {
  const auto& groups = m_doc.Pedigree().m_aDupGroup;
  // Two pixels wide (at a ratio of 1) along the inside of each name box.
  const CDevicePixels pixels(painter, size());
  const qreal r = pixels.Ratio();
  painter.setPen(QPen(kOutlineColour, 2 * r));
  painter.setBrush(Qt::NoBrush);
  for (int a = 1; a <= chart::kLastIndex && size_t(a) < groups.size(); ++a) {
    if (groups[size_t(a)] != m_nHoverGroup) continue;
    const chart::Rect box = chart::ToDevice(chart::NameBox(a), pixels.Size().width(),
                                            pixels.Size().height());
    painter.drawRect(QRectF(box.left + r, box.top + r, box.right - box.left - 2 * r,
                            box.bottom - box.top - 2 * r));
  }
}
