/*
 * Small helpers that the dialogs share for checking input, reporting a failure and finding their
 * place on the screen. They keep no state: the notifier, controls and owner come in with each
 * call.
 */
#include "dialogs/dialog_exchange.h"

#include <QDialog>
#include <QLineEdit>

#include "platform/notifier.h"
#include "resources/strings.h"
#include "shell/place_dialog.h"
#include "shell/window_message.h"

namespace dlgx {

void FrameworkMessage(zelkova::INotifier& notifier, const QString& text) {
  WindowMessageBox(notifier, text, res::AppTitle(), zelkova::MB_OK | zelkova::MB_ICONEXCLAMATION);
}

bool CheckMaxChars(zelkova::INotifier& notifier, QLineEdit* control, const std::string& value,
                   int maxChars) {
  // The limit itself still passes: with `maxChars` 20, ten double-byte characters (20 bytes) are
  // accepted and one more letter (21) is refused.
  if (value.size() <= static_cast<size_t>(maxChars)) return true;
  FrameworkMessage(notifier, QString::fromUtf8("%1 文字以内で入力してください。").arg(maxChars));
  // Without a control the message is still shown and the check still fails; only the focus step is
  // skipped.
  if (control) {
    control->setFocus(Qt::OtherFocusReason);
    control->selectAll();
  }
  return false;
}

QWidget* OwnerWindow(QWidget* opener) {
  return opener ? opener->window() : nullptr;
}

void MoveToTemplatePosition(QDialog* dialog, const res::DialogTemplate& tmpl, QSize baseUnits) {
  // The parent may be a child widget, so its top-level window is what counts as the owner.
  const QRect area = OwnerClientRect(dialog->parentWidget() ? dialog->parentWidget()->window()
                                                            : nullptr,
                                     dialog);
  dialog->move(area.left() + res::DuToPixelsX(tmpl.x, baseUnits),
               area.top() + res::DuToPixelsY(tmpl.y, baseUnits));
}

}  // namespace dlgx
