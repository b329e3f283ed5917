#include "shell/place_dialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

namespace {
constexpr int kTopOffset = 30;
}

QRect OwnerClientRect(const QWidget* owner, const QWidget* dialog) {
  if (!owner) {
    QScreen* screen = dialog ? dialog->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
  }
  int top = 0;
  // A main window's menu bar is outside the client area, as a menu is on
  // the classic desktop; toolbars and the status bar are inside it.
  if (auto* frame = qobject_cast<const QMainWindow*>(owner)) {
    QWidget* menu = frame->menuWidget();
    if (menu && menu->isVisible() && !menu->isWindow()) top = menu->geometry().bottom() + 1;
  }
  QPoint origin = owner->mapToGlobal(QPoint(0, top));
  return QRect(origin, QSize(owner->width(), owner->height() - top));
}

void PlaceDialog(QDialog* dialog) {
  if (!dialog) return;
  QWidget* parent = dialog->parentWidget();
  const QWidget* owner = parent ? parent->window() : nullptr;
  QRect client = OwnerClientRect(owner, dialog);
  // The outer width counts once the window manager has framed the dialog.
  int width = dialog->isVisible() ? dialog->frameGeometry().width() : dialog->width();
  int x = client.left() + (client.width() - width) / 2;
  dialog->move(x, client.top() + kTopOffset);
  dialog->update();
}
