// Placeholder until the 'crosses' command is written.
#include <cstdio>

#include "cli_commands.h"

namespace zelkova::cli {

int RunCrosses(const Args&) {
  std::fputs("zelkova-cli: 'crosses' is not available yet\n", stderr);
  return 2;
}

}  // namespace zelkova::cli
