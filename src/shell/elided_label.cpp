/*
 * Keeps the full text apart from the drawn one, so each resize cuts afresh from the whole and a
 * widened label regains what it lost.
 */
#include "shell/elided_label.h"

#include <QFontMetricsF>

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent) {
  setWordWrap(false);
  setTextFormat(Qt::PlainText);
}

void CElidedLabel::SetFullText(const QString& text, Qt::TextElideMode mode) {
  m_strFull = text;
  m_mode = mode;
  Fit();
}

QString CElidedLabel::Fitted(const QString& text, const QLabel* label, Qt::TextElideMode mode) {
  const QFontMetricsF metrics(label->font(), label);
  // The margin counts on both sides; an unset indent is -1, which qMax keeps from adding room.
  const qreal room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
  if (metrics.horizontalAdvance(text) <= room) return text;
  return metrics.elidedText(text, mode, room);
}

void CElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void CElidedLabel::Fit() {
  const QString shown = Fitted(m_strFull, this, m_mode);
  setText(shown);
  setToolTip(shown == m_strFull ? QString() : m_strFull);
}
