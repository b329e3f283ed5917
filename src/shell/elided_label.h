// A label of one line that shows its whole text where it has room for it,
// and the text cut with "…" where it has not: at its end (a name), or in
// its middle (a path, whose beginning and file name both count). The
// whole text is then its tooltip. It fits the text again at every size.
#pragma once

#include <QLabel>

class CElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit CElidedLabel(QWidget* parent = nullptr);

  void SetFullText(const QString& text, Qt::TextElideMode mode = Qt::ElideRight);
  const QString& FullText() const { return m_strFull; }

  // `text` as it fits in one line of `label`, measured as the label draws
  // it: whole when it fits, else cut as `mode` says.
  static QString Fitted(const QString& text, const QLabel* label, Qt::TextElideMode mode);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();

  QString m_strFull;
  Qt::TextElideMode m_mode = Qt::ElideRight;
};
