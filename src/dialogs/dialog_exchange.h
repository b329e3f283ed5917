// What the dialogs of the chart commands share: the framework's length
// check of data exchange, the framework's own message box (application
// title as caption), the owner of a dialog shown without a parent, and the
// template position of a dialog that is not placed by PlaceDialog.
#pragma once

#include <QString>
#include <string>

#include "resources/dialog_template.h"

class QDialog;
class QLineEdit;
class QWidget;

namespace zelkova {
class INotifier;
}

namespace dlgx {

// The framework's message box through the notifier: `text` with the
// exclamation icon, an OK button and the application title as caption.
void FrameworkMessage(zelkova::INotifier& notifier, const QString& text);

// The maximum-length check of data exchange. `value` is the Shift-JIS
// text taken from `control`; its length counts bytes (a double-byte
// character counts 2). When it is longer than `maxChars`, shows
// "%1 文字以内で入力してください。" with the limit, gives `control` the focus
// with its text selected, and returns false: the exchange stops there.
bool CheckMaxChars(zelkova::INotifier& notifier, QLineEdit* control, const std::string& value,
                   int maxChars);

// The window a dialog shown "without a parent" belongs to: the window that
// is active when it opens, which is the top-level window of `opener` (the
// main window for the view, the opening dialog for a dialog opened from a
// dialog, so that it stays above it). nullptr when `opener` is.
QWidget* OwnerWindow(QWidget* opener);

// Moves `dialog` to the template's position, in dialog units from the top
// left of its owner's client area (the screen when it has none).
void MoveToTemplatePosition(QDialog* dialog, const res::DialogTemplate& tmpl, QSize baseUnits);

}  // namespace dlgx
