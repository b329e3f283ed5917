// The messages the windows compose, shown as they were composed: the
// viewer's notifier takes them as QString, so that a character that
// Shift-JIS lacks (in a user's path, in Qt's error text) is shown as
// itself. The core's own messages stay Shift-JIS (platform/notifier.h).
#pragma once

#include <QString>

#include "platform/notifier.h"

// A notifier that shows window texts as they are (CMessageNotifier).
class IWindowMessages {
 public:
  // A modal message box owned by the main window; the button pressed
  // (IDOK, IDYES, IDNO, ...), as INotifier::MessageBox answers.
  virtual int ShowText(const QString& text, const QString& caption, unsigned type) = 0;

 protected:
  ~IWindowMessages() = default;
};

// The program's message box (caption "ケストレル") with `text`: as it is
// when `notifier` shows window texts, else in Shift-JIS, each character
// without a Shift-JIS form as "?" (a notifier of the core's texts alone,
// such as the tests' recorders).
int WindowMessageBox(zelkova::INotifier& notifier, const QString& text, unsigned type);
// The same under another caption.
int WindowMessageBox(zelkova::INotifier& notifier, const QString& text, const QString& caption,
                     unsigned type);
