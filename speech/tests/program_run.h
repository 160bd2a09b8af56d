// Runs a program to its end for a test and keeps what it printed.
#pragma once

#include <string>
#include <vector>

namespace tarnwell::testing {

struct ProgramResult {
  int exitCode = -1;   // 128 + signal when a signal ended it; -1 when it could not start
  std::string output;  // standard output and standard error, interleaved
};

// Starts `arguments[0]` (searched in PATH) with the rest as its arguments and
// waits for it.
ProgramResult RunProgram(const std::vector<std::string>& arguments);

// True when `name` is an executable found in PATH.
bool ProgramExists(const std::string& name);

}  // namespace tarnwell::testing
