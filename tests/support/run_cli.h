// Runs the built zelkova-cli for the tests of its commands.
#pragma once

#include <locale.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/locales.h"

namespace zelkova::testing {

struct RunResult {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `<binary dir>/PROGRAM <arguments>` through the shell (`arguments`
// quoted by the caller) with the shell assignments of `environment`
// ("NAME='value' ..."); standard error goes through `errFile`.
inline RunResult RunProgram(const std::string& program, const std::string& arguments,
                            const std::string& errFile, const std::string& environment = "") {
  const std::string command = environment + " " + std::string(ZELKOVA_BINARY_DIR) + "/" +
                              program + " " + arguments + " 2>'" + errFile + "'";
  RunResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) result.out.append(buf, n);
  const int raw = ::pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream errStream(errFile);
  std::stringstream text;
  text << errStream.rdbuf();
  result.err = text.str();
  return result;
}

// Runs `<binary dir>/tools/zelkova-cli <arguments>`, as RunProgram.
inline RunResult RunCli(const std::string& arguments, const std::string& errFile) {
  return RunProgram("tools/zelkova-cli", arguments, errFile);
}

}  // namespace zelkova::testing
