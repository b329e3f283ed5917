// Placeholder until the 'find' command is written.
#include <cstdio>

#include "cli_commands.h"

namespace zelkova::cli {

int RunFind(const Args&) {
  std::fputs("zelkova-cli: 'find' is not available yet\n", stderr);
  return 2;
}

}  // namespace zelkova::cli
