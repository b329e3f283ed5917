// Lines of a list whose fields are separated by a tab: the text after the
// tab starts at a tab stop set for the list's font, so that a long first
// field never runs into the next one.
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class QFont;

class CTabStopDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CTabStopDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

  // The distance in pixels between tab stops.
  void SetTabStop(qreal pixels) { m_tabStop = pixels; }
  qreal TabStop() const { return m_tabStop; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  qreal m_tabStop = 80;
};

// The tab stop for `lines` in `font`: at least `fieldChars` average
// characters, and past the widest text before a tab by one space's width.
qreal TabStopForLines(const QFont& font, const QStringList& lines, int fieldChars);
