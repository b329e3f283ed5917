// The subcommands of zelkova-cli. Each Add function adds its subcommand
// (with its options) to the program and returns the function that runs it
// once the command line has been parsed; that function returns the process
// exit status (0 success, 1 not found or failed, 2 bad arguments).
//
// A new command is one Add function and one line in kCommands (main.cpp);
// a new option is one add_option or add_flag in its command's Add function.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>

namespace zelkova::cli {

using RunCommand = std::function<int()>;

RunCommand AddFind(CLI::App& app);
RunCommand AddPedigree(CLI::App& app);
RunCommand AddCrosses(CLI::App& app);
RunCommand AddText(CLI::App& app);
RunCommand AddResults(CLI::App& app);
RunCommand AddMating(CLI::App& app);
RunCommand AddChart(CLI::App& app);
RunCommand AddOffspring(CLI::App& app);
RunCommand AddSiblings(CLI::App& app);
RunCommand AddFamily(CLI::App& app);

}  // namespace zelkova::cli
