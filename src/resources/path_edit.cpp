/*
 * A line edit that shows a long path cut in its middle while unfocused; text() keeps the full
 * path, which is also the tooltip.
 */
#include "resources/path_edit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace res {

namespace {
// The blank QLineEdit keeps on either side of its text.
constexpr int kTextMargin = 2;
}  // namespace

CPathEdit::CPathEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { setToolTip(text); });
}

QRect CPathEdit::TextRect() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  // Contents 100 pixels wide without text margins leave 96 for the text.
  return contents.marginsRemoved(textMargins()).adjusted(kTextMargin, 0, -kTextMargin, 0);
}

QString CPathEdit::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideMiddle, TextRect().width());
}

void CPathEdit::paintEvent(QPaintEvent* event) {
  const QString shown = ShownText();
  // Typing needs the whole text with cursor and scrolling, so a focused edit, or one whose text
  // fits, is painted by QLineEdit.
  if (hasFocus() || shown == text()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  // The base painting is skipped here, so the frame and background must be drawn before the text.
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.drawText(TextRect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace res
