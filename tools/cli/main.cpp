// zelkova-cli: the viewer's operations without a window.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli_commands.h"
#include "platform/file_size_signal.h"

namespace {

const char kUsage[] =
    "usage: zelkova-cli COMMAND [options]\n"
    "commands:\n"
    "  find      list the candidates for a typed name\n"
    "  pedigree  print a horse's pedigree and the history\n"
    "  crosses   print the inbreeding crosses of a horse\n"
    "  text      write the pedigree text file of a horse\n"
    "  results   print the race record of a horse\n"
    "Run 'zelkova-cli COMMAND --help' for the options of a command.\n";

}  // namespace

int main(int argc, char** argv) {
  zelkova::IgnoreFileSizeSignal();
  using namespace zelkova::cli;
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  std::string command = argv[1];
  Args args(argv + 2, argv + argc);
  if (command == "find") return RunFind(args);
  if (command == "pedigree") return RunPedigree(args);
  if (command == "crosses") return RunCrosses(args);
  if (command == "text") return RunText(args);
  if (command == "results") return RunResults(args);
  std::fprintf(stderr, "zelkova-cli: unknown command '%s'\n%s", command.c_str(), kUsage);
  return 2;
}
