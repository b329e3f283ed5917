/*
 * Supplies the fixed caption and passes the notifier's answer back unchanged.
 */
#include "platform/notifier.h"

namespace zelkova {

int ProgramMessageBox(INotifier& notifier, const std::string& text, unsigned type) {
  return notifier.MessageBox(text, msg::kCaption, type);
}

}  // namespace zelkova
