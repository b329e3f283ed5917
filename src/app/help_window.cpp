/*
 * Finds the help file by trying candidate paths in order, and shows the path handed to
 * ShowContents in a text browser that fills a separate window.
 */
#include "app/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const char kHelpFileName[] = "zelkova.html";
}

QStringList HelpFileCandidates() {
  QStringList list;
  const QString chosen = qEnvironmentVariable("ZELKOVA_HELP_DIR");
  if (!chosen.isEmpty()) list << QDir(chosen).filePath(kHelpFileName);
  const QString dir = QCoreApplication::applicationDirPath();
  list << QDir(dir).filePath(kHelpFileName);
  // cleanPath folds the "..": a program in /usr/bin looks in /usr/share/zelkova.
  list << QDir::cleanPath(dir + QStringLiteral("/../share/zelkova/") + kHelpFileName);
  return list;
}

QString FindHelpFile() {
  for (const QString& path : HelpFileCandidates())
    if (QFileInfo(path).isFile()) return path;
  return QString();
}

// Qt::Window makes this a top-level window even when a parent owns it.
CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("ZELKOVA ヘルプ"));
  m_pBrowser = new QTextBrowser(this);
  m_pBrowser->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pBrowser);
  resize(640, 600);
}

void CHelpWindow::keyPressEvent(QKeyEvent* event) {
  // Esc reaches the window from the text, which does not use it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CHelpWindow::ShowContents(const QString& file) {
  QUrl url = QUrl::fromLocalFile(file);
  url.setFragment(QStringLiteral("contents"));
  // Fragments are left out of the comparison, so a page already loaded, whichever anchor it last
  // showed, is only scrolled back to its contents and not loaded again.
  if (m_pBrowser->source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment))
    m_pBrowser->scrollToAnchor(QStringLiteral("contents"));
  else
    m_pBrowser->setSource(url);
  show();
  raise();
  activateWindow();
}
