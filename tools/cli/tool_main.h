// The one main() of every tool: the command line read, --help and --version
// answered, the work run, and every failure reported as "program: reason" with
// the exit status the help documents.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "tools/cli/command_line.h"

namespace tarnwell::cli {

// A failure that ends a tool with its message and an exit status of its own.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message, int status = kFailed)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// A command line that only the work can tell is wrong (a voice the engine
// lacks, a module the speech server lacks): exit status 2, without the usage.
class UsageError : public Failure {
 public:
  explicit UsageError(const std::string& message) : Failure(message, kUsage) {}
};

// Parses the arguments after argv[0] with `commandLine`, answers --help and
// --version on standard output, and reports a wrong command line with the
// usage on standard error (status 2). Otherwise runs `work` and returns its
// status; an exception it throws is reported on standard error and ends the
// tool with 1, a Failure's own status, or 2 for an unknown voice.
int RunTool(const CommandLine& commandLine, int argc, char** argv,
            const std::function<int()>& work);

// The same for a tool whose command line fills its own options.
template <typename Options>
int RunTool(Describe<Options> describe, int argc, char** argv, int (*work)(const Options&)) {
  Options options;
  const CommandLine commandLine = describe(options);
  return RunTool(commandLine, argc, argv, [&] { return work(options); });
}

}  // namespace tarnwell::cli
