// zelkova-cli: the viewer's operations without a window.
#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cli_commands.h"
#include "common/checked_output.h"
#include "common/command_line.h"
#include "common/locale_text.h"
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

// The options whose values name files and are used as the bytes given.
const std::vector<std::string> kFileOptions = {"--settings", "--out"};

}  // namespace

int main(int argc, char** argv) {
  namespace tools = zelkova::tools;
  zelkova::IgnoreFileSizeSignal();
  tools::UseDefaultBrokenPipeSignal();
  // Comes before the first _() and before DecodeArguments, which depend on the catalogue and the
  // codeset it sets.
  tools::SetUpLocale("zelkova-cli");
  std::vector<std::string> args;
  std::string bad;
  // Stops at the first argument that does not convert. Values of kFileOptions pass as raw bytes,
  // as "--out FILE" or "--out=FILE".
  if (!tools::DecodeArguments(argc, argv, kFileOptions, &args, &bad)) {
    tools::PrintMessage(tools::Subst(_("the argument '%1' is not text of the locale's encoding %2"),
                                     {bad, tools::LocaleCodeset()}));
    return tools::kExitUsage;
  }

  CLI::App app(_("The operations of the ZELKOVA pedigree viewer without a window."));
  // Must run before the commands are added: they take over its help layout and parse rules when
  // they are created.
  tools::SetUpProgram(app, "zelkova-cli");
  app.footer(_("Run 'zelkova-cli COMMAND --help' for the options of a command.\n"
               "Exit status 0 on success, 1 when nothing was found or an operation\n"
               "failed, 2 for bad arguments."));
  // Each command's run function, beside the subcommand it added.
  std::vector<std::pair<const CLI::App*, RunCommand>> commands;
  for (auto add : kCommands) {
    RunCommand run = add(app);
    // The empty filter lists the subcommands in the order added, so the last is the one `add` has
    // just made.
    commands.emplace_back(app.get_subcommands({}).back(), std::move(run));
  }
  // -1 means go on; 0 or more is an exit status whose output is already printed.
  if (int status = tools::ParseCommandLine(app, args); status >= 0) return status;
  for (const auto& [command, run] : commands) {
    if (!command->parsed()) continue;
    // The command's output may still sit in the buffer. FinishOutput writes it out and returns 1
    // if a write failed, so the pointer to the help is then left out.
    const int status = tools::FinishOutput(run());
    if (status == tools::kExitUsage) tools::PointToHelp(command->get_name());
    return status;
  }
  tools::PrintMessage(_("no COMMAND is given"));
  tools::PointToHelp("");
  return tools::kExitUsage;
}
