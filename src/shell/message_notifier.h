// The notifier of the GUI: the core's message boxes as QMessageBox, owned
// by the main window, and its beep as QApplication::beep.
#pragma once

#include <QMessageBox>
#include <QPointer>

#include "platform/notifier.h"
#include "shell/window_message.h"

class CMessageNotifier : public zelkova::INotifier, public IWindowMessages {
 public:
  // The window that owns the message boxes; none until the frame exists.
  void SetOwner(QWidget* owner) { m_pOwner = owner; }

  // Texts and caption are Shift-JIS. The buttons and the icon come from
  // the MB_ bits of `type`; the result is IDOK, IDCANCEL, IDYES or IDNO.
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  // The windows' own texts, shown as they are.
  int ShowText(const QString& text, const QString& caption, unsigned type) override;
  void Beep() override;

  // The icon and buttons that `type` asks for.
  static QMessageBox::Icon IconFor(unsigned type);
  static QMessageBox::StandardButtons ButtonsFor(unsigned type);
  // Fills `box` for `type` (buttons with their Japanese texts, default
  // button, icon); used by MessageBox and by the tests.
  static void SetUp(QMessageBox& box, unsigned type);
  // The result for the button pressed; closing the box without a button
  // answers as its cancelling button would (IDNO for Yes/No).
  static int ResultFor(QMessageBox::StandardButton button, unsigned type);

 private:
  QPointer<QWidget> m_pOwner;
};
