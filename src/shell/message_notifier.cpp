/*
 * Turns a word of type bits into a modal QMessageBox and the button pressed back into an ID code.
 * MessageBox decodes its Shift-JIS texts and hands them to ShowText, which has SetUp dress the
 * box, runs it and passes the button to ResultFor. The lowest four bits choose the buttons and the
 * next four the icon, independently of each other.
 */
#include "shell/message_notifier.h"

#include <QApplication>
#include <QPushButton>

#include "shell/sjis.h"

namespace {
constexpr unsigned kTypeMask = 0x000F;
constexpr unsigned kIconMask = 0x00F0;
constexpr unsigned kOkCancel = 0x0001;
constexpr unsigned kYesNoCancel = 0x0003;
constexpr unsigned kIconHand = 0x0010;
constexpr unsigned kIconAsterisk = 0x0040;
}  // namespace

QMessageBox::Icon CMessageNotifier::IconFor(unsigned type) {
  switch (type & kIconMask) {
    case kIconHand: return QMessageBox::Critical;
    case zelkova::MB_ICONQUESTION: return QMessageBox::Question;
    case zelkova::MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case kIconAsterisk: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// For 0x0043 the mask leaves 3, so Yes, No and Cancel, while IconFor sees 0x40 and gives
// Information. A button type not listed gets OK alone.
QMessageBox::StandardButtons CMessageNotifier::ButtonsFor(unsigned type) {
  switch (type & kTypeMask) {
    case kOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case kYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case zelkova::MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

void CMessageNotifier::SetUp(QMessageBox& box, unsigned type) {
  box.setIcon(IconFor(type));
  box.setStandardButtons(ButtonsFor(type));
  struct Label {
    QMessageBox::StandardButton button;
    const char* text;
  };
  const Label labels[] = {{QMessageBox::Ok, "OK"},
                          {QMessageBox::Cancel, "キャンセル"},
                          {QMessageBox::Yes, "はい(&Y)"},
                          {QMessageBox::No, "いいえ(&N)"}};
  // Needs the buttons set above: button() returns null for one the box lacks, so the table can
  // list all four.
  for (const Label& label : labels)
    if (QAbstractButton* b = box.button(label.button)) b->setText(QString::fromUtf8(label.text));
  // The first button is the default, as on the classic desktop.
  QMessageBox::StandardButton first = (type & kTypeMask) == zelkova::MB_YESNO ||
                                              (type & kTypeMask) == kYesNoCancel
                                          ? QMessageBox::Yes
                                          : QMessageBox::Ok;
  box.setDefaultButton(first);
}

int CMessageNotifier::ResultFor(QMessageBox::StandardButton button, unsigned type) {
  switch (button) {
    case QMessageBox::Ok: return zelkova::IDOK;
    case QMessageBox::Yes: return zelkova::IDYES;
    case QMessageBox::No: return zelkova::IDNO;
    case QMessageBox::Cancel: return zelkova::IDCANCEL;
    default: break;
  }
  // Reached when no known button was pressed. The cases must stay in step with ButtonsFor, so that
  // the answer is one the box offered.
  switch (type & kTypeMask) {
    case zelkova::MB_YESNO: return zelkova::IDNO;
    case kOkCancel:
    case kYesNoCancel: return zelkova::IDCANCEL;
    default: return zelkova::IDOK;
  }
}

int CMessageNotifier::MessageBox(const std::string& text, const std::string& caption,
                                 unsigned type) {
  return ShowText(FromSjis(text, SjisText::kProgram), FromSjis(caption, SjisText::kProgram), type);
}

int CMessageNotifier::ShowText(const QString& text, const QString& caption, unsigned type) {
  QMessageBox box(m_pOwner ? m_pOwner->window() : nullptr);
  box.setWindowTitle(caption);
  box.setText(text);
  // Without this, Qt could take text that looks like markup for rich text.
  box.setTextFormat(Qt::PlainText);
  SetUp(box, type);
  box.exec();
  // With no clicked button this yields NoButton, and ResultFor answers from the type.
  auto pressed = box.standardButton(box.clickedButton());
  return ResultFor(pressed, type);
}

void CMessageNotifier::Beep() { QApplication::beep(); }
