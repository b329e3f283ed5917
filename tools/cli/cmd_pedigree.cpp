// Placeholder until the 'pedigree' command is written.
#include <cstdio>

#include "cli_commands.h"

namespace zelkova::cli {

int RunPedigree(const Args&) {
  std::fputs("zelkova-cli: 'pedigree' is not available yet\n", stderr);
  return 2;
}

}  // namespace zelkova::cli
