// Runs the built tarnwell-pipeline as a user would, for the tool's tests.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tarnwell {

struct RunResult {
  int status;       // exit code
  std::string out;  // standard output and standard error together
};

// A file name of the running test's own: ctest runs the tests in parallel
// processes.
std::string UniqueTempPath(const std::string& suffix);

// Runs the tool with `arguments` (bash words, so `<(...)` works) on `input`
// written to a file, or with `arguments` alone when there is no input. With a
// time limit, a run that outlasts it is ended (status 124).
RunResult RunPipeline(const std::string& arguments, const std::optional<std::string>& input,
                      std::optional<std::chrono::seconds> timeLimit = std::nullopt);

}  // namespace tarnwell
