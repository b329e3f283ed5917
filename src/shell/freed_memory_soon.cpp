/*
 * Restarts one shared timer at each call, so calls close together release once.
 */
#include "shell/freed_memory_soon.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "platform/freed_memory.h"

void ReleaseFreedMemorySoon() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  static QPointer<QTimer> timer;
  // Null again once the application, its parent, has deleted the timer.
  if (!timer) {
    timer = new QTimer(app);
    timer->setSingleShot(true);
    timer->setInterval(kReleaseDelay);
    QObject::connect(timer, &QTimer::timeout, [] { zelkova::ReleaseFreedMemory(); });
  }
  timer->start();
}
