/*
 * Draws and measures list lines whose tabs jump to stops at a set distance. TabStopForLines
 * derives such a distance from a font and the lines' first fields. paint() leaves the background,
 * selection and focus to the style and draws the text itself; sizeHint() measures the same text
 * with the same stop and margin, so that the width fits what is drawn.
 */
#include "dialogs/tab_stop_delegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <QtMath>

namespace {

QTextOption TabOption(qreal tabStop) {
  QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(tabStop);
  return option;
}

// The width of `text` with its tabs expanded to `tabStop`.
qreal ExpandedWidth(const QFontMetricsF& metrics, const QString& text, qreal tabStop) {
  qreal x = 0;
  const QStringList fields = text.split(QLatin1Char('\t'));
  for (qsizetype i = 0; i < fields.size(); ++i) {
    // A tab moves on to the next stop even from exactly on one: with stops 80 apart, x = 50 goes
    // to 80 and x = 80 to 160.
    if (i > 0 && tabStop > 0) x = (std::floor(x / tabStop) + 1) * tabStop;
    x += metrics.horizontalAdvance(fields[i]);
  }
  return x;
}

}  // namespace

void CTabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect area =
      style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
  // Background, selection and focus as usual; the text drawn here.
  const QString text = opt.text;
  // Emptied after the text is copied and its area measured, so that the style does not draw it a
  // second time.
  opt.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                          : QPalette::Inactive;
  painter->save();
  painter->setFont(opt.font);
  painter->setPen(opt.palette.color(
      group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
  painter->setClipRect(area);
  painter->drawText(QRectF(area), text, TabOption(m_tabStop));
  painter->restore();
}

QSize CTabStopDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  // The base hint supplies the height; its width takes no account of the tab stop and is replaced.
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
  const qreal width = ExpandedWidth(QFontMetricsF(opt.font), opt.text, m_tabStop);
  size.setWidth(qCeil(width) + 2 * margin);
  return size;
}

qreal TabStopForLines(const QFont& font, const QStringList& lines, int fieldChars) {
  const QFontMetricsF metrics(font);
  // Lines without a tab do not count. With 10 characters averaging 7 pixels, a widest first field
  // of 84 and a space of 4, the stop is 84 + 4 = 88; with no tab in the lines it is 70 + 4 = 74.
  qreal widest = metrics.averageCharWidth() * fieldChars;
  for (const QString& line : lines) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab >= 0) widest = std::max(widest, metrics.horizontalAdvance(line.left(tab)));
  }
  return widest + metrics.horizontalAdvance(QLatin1Char(' '));
}
