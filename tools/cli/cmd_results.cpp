// Placeholder until the 'results' command is written.
#include <cstdio>

#include "cli_commands.h"

namespace zelkova::cli {

int RunResults(const Args&) {
  std::fputs("zelkova-cli: 'results' is not available yet\n", stderr);
  return 2;
}

}  // namespace zelkova::cli
