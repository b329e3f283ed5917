// Placeholder until the 'text' command is written.
#include <cstdio>

#include "cli_commands.h"

namespace zelkova::cli {

int RunText(const Args&) {
  std::fputs("zelkova-cli: 'text' is not available yet\n", stderr);
  return 2;
}

}  // namespace zelkova::cli
