// tarnwell-export run for a test as a real child process: its output read as
// it comes, its workers found, signals sent, the user it runs as chosen.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell::testing {

struct ExportProcessOptions {
  bool ownProcessGroup = false;            // a group of its own, as a shell's job has
  bool asNobody = false;                   // drop root to the user "nobody" first
  std::optional<rlim_t> fileSizeLimit;     // bytes a file may grow to (RLIMIT_FSIZE)
  std::filesystem::path workingDirectory;  // the test's own when empty
  bool onTerminal = false;                 // standard error is a pseudo-terminal, as in a shell
};

class ExportProcess {
 public:
  // Starts tarnwell-export with `arguments`.
  explicit ExportProcess(const std::vector<std::string>& arguments,
                         ExportProcessOptions options = {});
  // Kills it if it still runs.
  ~ExportProcess();
  ExportProcess(const ExportProcess&) = delete;
  ExportProcess& operator=(const ExportProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The next line of standard output without its line feed; nullopt at its end.
  std::optional<std::string> ReadLine();
  // Waits for the end; returns the exit code, or 128 + the signal that ended it.
  int Wait();
  // Standard error, complete once Wait returned.
  const std::string& errors() const { return errors_; }
  // Standard output not yet taken by ReadLine, complete once Wait returned.
  const std::string& output() const { return output_; }
  // The processes it started that still run (its workers).
  std::vector<pid_t> Children() const;

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;  // standard error, or the terminal's master side
  std::string output_;
  std::string errors_;
  std::optional<int> exitCode_;
};

struct ExportResult {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

// Runs tarnwell-export to its end.
ExportResult RunExport(const std::vector<std::string>& arguments,
                       ExportProcessOptions options = {});

// The names in `folder`, sorted, hidden ones included.
std::vector<std::string> FolderContents(const std::filesystem::path& folder);

}  // namespace tarnwell::testing
