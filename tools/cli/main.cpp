// zelkova-cli: the viewer's operations without a window.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <utility>
#include <vector>

#include "cli_commands.h"
#include "common/command_line.h"
#include "platform/file_size_signal.h"

namespace {

using zelkova::cli::RunCommand;

// The commands in the order of the program's help.
RunCommand (*const kCommands[])(CLI::App&) = {
    zelkova::cli::AddFind, zelkova::cli::AddPedigree, zelkova::cli::AddCrosses,
    zelkova::cli::AddText, zelkova::cli::AddResults, zelkova::cli::AddMating,
    zelkova::cli::AddOffspring, zelkova::cli::AddSiblings, zelkova::cli::AddFamily,
#ifdef ZELKOVA_CLI_CHART
    zelkova::cli::AddChart,
#endif
};

}  // namespace

int main(int argc, char** argv) {
  zelkova::IgnoreFileSizeSignal();
  CLI::App app("The operations of the ZELKOVA pedigree viewer without a window.");
  zelkova::tools::SetUpProgram(app, "zelkova-cli");
  app.footer("Run 'zelkova-cli COMMAND --help' for the options of a command.\n"
             "Exit status 0 on success, 1 when nothing was found or an operation\n"
             "failed, 2 for bad arguments.");
  // Each command's run function, beside the subcommand it added.
  std::vector<std::pair<const CLI::App*, RunCommand>> commands;
  for (auto add : kCommands) {
    RunCommand run = add(app);
    commands.emplace_back(app.get_subcommands({}).back(), std::move(run));
  }
  if (int status = zelkova::tools::ParseCommandLine(app, argc, argv); status >= 0) return status;
  for (const auto& [command, run] : commands)
    if (command->parsed()) return run();
  std::fputs("zelkova-cli: a COMMAND is required\nRun 'zelkova-cli --help' for the usage.\n",
             stderr);
  return zelkova::tools::kExitUsage;
}
