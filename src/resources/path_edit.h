// A one-line edit for a path: while it does not have the focus, a path too
// long for it is shown cut in its middle ("/home/…/data"), so that both
// its beginning and its last folder show; the whole path is its tooltip.
// text() is always the whole path, and the focused edit shows it for
// editing.
#pragma once

#include <QLineEdit>

namespace res {

class CPathEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CPathEdit(QWidget* parent = nullptr);

  // What the edit shows while it does not have the focus: the text, or
  // that cut in its middle with "…" where it does not fit.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TextRect() const;
};

}  // namespace res
