// How the core tells the user something: a message box and a beep.
// The GUI implements it with QMessageBox and QApplication::beep; tests use
// a recorder. Texts and captions are Shift-JIS byte strings.
#pragma once

#include <string>

namespace zelkova {

// Message-box types and results: the types are bits that callers combine
// (buttons | icon), the results name the button pressed.
enum : unsigned {
  MB_OK = 0x0000,
  MB_YESNO = 0x0004,
  MB_ICONQUESTION = 0x0020,
  MB_ICONEXCLAMATION = 0x0030,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class INotifier {
 public:
  virtual ~INotifier() = default;
  // Shows a modal message box owned by the main window and returns the
  // button pressed (IDOK, IDYES, IDNO, ...).
  virtual int MessageBox(const std::string& text, const std::string& caption,
                         unsigned type) = 0;
  // The default system beep.
  virtual void Beep() = 0;
};

// The program's own message box: caption "ケストレル".
int ProgramMessageBox(INotifier& notifier, const std::string& text, unsigned type);

// Shift-JIS texts of the program's own messages.
namespace msg {
// ケストレル
inline constexpr char kCaption[] = "\x83\x50\x83\x58\x83\x67\x83\x8C\x83\x8B";
// " ディレクトリの指定が間違っています \n [ﾌｧｲﾙ(F)]-[環境(E)] で指定してください "
inline constexpr char kBadDirectory[] =
    " \x83\x66\x83\x42\x83\x8C\x83\x4E\x83\x67\x83\x8A\x82\xCC\x8E\x77\x92\xE8"
    "\x82\xAA\x8A\xD4\x88\xE1\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB7 "
    "\n [\xCC\xA7\xB2\xD9(F)]-[\x8A\xC2\x8B\xAB(E)] \x82\xC5\x8E\x77\x92\xE8"
    "\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2 ";
}  // namespace msg

}  // namespace zelkova
