// The subcommands of zelkova-cli. Each takes the arguments after its name
// and returns the process exit status (0 success, 1 not found or failed,
// 2 bad arguments).
#pragma once

#include <string>
#include <vector>

namespace zelkova::cli {

using Args = std::vector<std::string>;

int RunFind(const Args& args);
int RunPedigree(const Args& args);
int RunCrosses(const Args& args);
int RunText(const Args& args);
int RunResults(const Args& args);

}  // namespace zelkova::cli
