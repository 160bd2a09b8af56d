// Programs run for a test as real child processes: the built tools, and
// Debian's own programs that check what they made.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell::test {

struct ProgramOptions {
  bool errorsWithOutput = false;             // standard error into the output, interleaved
  bool errorsOnTerminal = false;             // standard error is a pseudo-terminal, as in a shell
  bool ownProcessGroup = false;              // a group of its own, as a shell's job has
  bool asOrdinaryUser = false;               // as root, become "nobody" first
  std::optional<rlim_t> fileSizeLimit{};     // bytes a file may grow to (RLIMIT_FSIZE)
  std::filesystem::path workingDirectory{};  // the test's own when empty
};

// A program started with `arguments` (the first is the program, searched in
// PATH when it holds no slash).
class RunningProgram {
 public:
  // Starts it with /dev/null as standard input; a program that cannot start
  // ends with exit code 127 (98 when the working directory or standard input
  // cannot be used, 99 when root cannot be dropped).
  explicit RunningProgram(const std::vector<std::string>& arguments, ProgramOptions options = {});
  // Kills it if it still runs.
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  pid_t pid() const { return pid_; }
  // The next line of standard output without its line feed; nullopt at its end.
  std::optional<std::string> ReadLine();
  // Waits for the end; returns the exit code, or 128 + the signal that ended
  // it; -1 when no process could be made.
  int Wait();
  // Standard error, complete once Wait returned ("" when it went with the output).
  const std::string& errors() const { return errors_; }
  // Standard output not yet taken by ReadLine, complete once Wait returned.
  const std::string& output() const { return output_; }
  // The processes it started that still run.
  std::vector<pid_t> Children() const;

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;  // standard error, or the terminal's master side; -1 when with the output
  std::string output_;
  std::string errors_;
  std::optional<int> exitCode_;
};

struct ProgramResult {
  int exitCode = -1;   // 128 + signal when a signal ended it
  std::string output;  // standard output (and standard error, when asked for)
  std::string errors;  // standard error, when apart
};

// Runs a program to its end (see RunningProgram).
ProgramResult RunProgram(const std::vector<std::string>& arguments, ProgramOptions options = {});

// True when `name` is an executable found in PATH.
bool ProgramExists(const std::string& name);

}  // namespace tarnwell::test
