// The benchmarks' notifier: every message box answered OK at once, no beep.
#pragma once

#include <string>

#include "platform/notifier.h"

namespace zelkova::bench {

class CQuietNotifier : public INotifier {
 public:
  int MessageBox(const std::string&, const std::string&, unsigned) override { return IDOK; }
  void Beep() override {}
};

}  // namespace zelkova::bench
