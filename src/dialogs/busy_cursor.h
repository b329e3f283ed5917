// The busy cursor while it lives: around a read that passes over a whole
// record file, which on a large database takes longer than a moment.
#pragma once

#include <QApplication>

class CBusyCursor {
 public:
  CBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CBusyCursor() { QApplication::restoreOverrideCursor(); }
  CBusyCursor(const CBusyCursor&) = delete;
  CBusyCursor& operator=(const CBusyCursor&) = delete;
};
