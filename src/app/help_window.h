// The help window: the program's HTML help file in a browser window,
// opened at its contents. Esc closes it.
#pragma once

#include <QStringList>
#include <QWidget>

class QTextBrowser;

// The places the help file "zelkova.html" is looked for, in order: the
// directory named by $ZELKOVA_HELP_DIR (when set), beside the program (the
// build tree copies it there) and ../share/zelkova of an installed program.
QStringList HelpFileCandidates();
// The first candidate that exists, or an empty string.
QString FindHelpFile();

class CHelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CHelpWindow(QWidget* parent = nullptr);

  // Shows `file` at its contents (anchor "contents") and brings the window
  // to the front.
  void ShowContents(const QString& file);
  QTextBrowser* Browser() const { return m_pBrowser; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTextBrowser* m_pBrowser;
};
