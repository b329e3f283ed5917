/*
 * Passes a window's text on as QString where the notifier can show it, and as Shift-JIS bytes
 * otherwise.
 */
#include "shell/window_message.h"

#include "shell/sjis.h"

int WindowMessageBox(zelkova::INotifier& notifier, const QString& text, unsigned type) {
  return WindowMessageBox(notifier, text, FromSjis(zelkova::msg::kCaption, SjisText::kProgram),
                          type);
}

int WindowMessageBox(zelkova::INotifier& notifier, const QString& text, const QString& caption,
                     unsigned type) {
  // Null when the notifier does not also implement IWindowMessages.
  if (auto* window = dynamic_cast<IWindowMessages*>(&notifier))
    return window->ShowText(text, caption, type);
  return notifier.MessageBox(ToSjis(text), ToSjis(caption), type);
}
