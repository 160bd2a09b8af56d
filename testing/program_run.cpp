/*
 * Runs a program as a forked child whose standard output, and standard error unless it joins the
 * output, reach the parent through descriptors it reads. ReadLine takes output a line at a time;
 * Wait drains both streams, then reaps the child and caches its exit code. The destructor kills a
 * child Wait has not reaped.
 */
#include "testing/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "testing/child_process.h"

namespace tarnwell::test {
namespace {

// Reads both descriptors to their ends, whichever has something, so that a
// program filling one pipe never waits for the other to be read.
void ReadToTheEnd(int output, std::string& outputText, int errors, std::string& errorsText) {
  // A slot leaves the poll set when its descriptor becomes -1; the loop ends once both have, so a
  // -1 passed for standard error counts as already ended.
  pollfd open[2] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
  std::string* texts[2] = {&outputText, &errorsText};
  char buffer[4096];
  while (open[0].fd >= 0 || open[1].fd >= 0) {
    if (::poll(open, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      if (open[i].fd < 0 || open[i].revents == 0) continue;
      const ssize_t got = ::read(open[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // End of file, or any read error other than EINTR, retires this descriptor for good.
      if (got <= 0) {
        open[i].fd = -1;  // poll skips negative descriptors
      } else {
        texts[i]->append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
}

// Where standard error goes: a pipe, a pseudo-terminal, or nowhere of its own.
bool OpenErrors(const ProgramOptions& options, int errors[2]) {
  // Standard error gets no descriptor of its own: errors stays {-1, -1}, so the child copies the
  // output onto it and err_ ends up -1.
  if (options.errorsWithOutput) return true;
  if (!options.errorsOnTerminal) return ::pipe2(errors, O_CLOEXEC) == 0;
  if (::openpty(&errors[0], &errors[1], nullptr, nullptr, nullptr) != 0) return false;
  ::fcntl(errors[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(errors[1], F_SETFD, FD_CLOEXEC);
  return true;
}

// In the child, before the program replaces it.
[[noreturn]] void StartInChild(std::vector<char*>& argv, const ProgramOptions& options, int output,
                               int errors) {
  ::dup2(output, STDOUT_FILENO);
  ::dup2(errors >= 0 ? errors : output, STDERR_FILENO);
  const int in = ::open("/dev/null", O_RDONLY);
  if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) ::_exit(98);
  if (options.ownProcessGroup) ::setpgid(0, 0);
  if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) {
    ::_exit(98);
  }
  // The value is both soft and hard limit; with SIGXFSZ ignored, a write past it fails with EFBIG
  // instead of killing the program.
  if (options.fileSizeLimit) {
    const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  }
  if (options.asOrdinaryUser) BecomeOrdinaryUser();
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& arguments, ProgramOptions options) {
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  // Both pipes are close-on-exec; only the copies dup2 makes onto standard output and error in the
  // child lose that flag, so the program keeps them and no other child inherits the originals.
  if (arguments.empty() || ::pipe2(out, O_CLOEXEC) != 0) return;
  if (!OpenErrors(options, err)) {
    ::close(out[0]);
    ::close(out[1]);
    return;
  }
  // Copied so that data() gives the writable char pointers execvp takes; argv is built before fork
  // so the child allocates nothing.
  std::vector<std::string> all = arguments;
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) StartInChild(argv, options, out[1], err[1]);
  ::close(out[1]);
  if (err[1] >= 0) ::close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0 && !exitCode_) {
    ::kill(pid_, SIGKILL);
    Wait();
  }
  if (out_ >= 0) ::close(out_);
  if (err_ >= 0) ::close(err_);
}

std::optional<std::string> RunningProgram::ReadLine() {
  for (;;) {
    const auto lineFeed = output_.find('\n');
    if (lineFeed != std::string::npos) {
      std::string line = output_.substr(0, lineFeed);
      output_.erase(0, lineFeed + 1);
      return line;
    }
    char buffer[4096];
    const ssize_t got = ::read(out_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    output_.append(buffer, static_cast<std::size_t>(got));
  }
}

int RunningProgram::Wait() {
  if (exitCode_) return *exitCode_;
  if (pid_ <= 0) return -1;
  // Draining first keeps a child blocked on a full pipe from never exiting while waitpid waits.
  ReadToTheEnd(out_, output_, err_, errors_);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by SIGKILL (9) gives 137; cached, so later calls return it without waiting.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return *exitCode_;
}

std::vector<pid_t> RunningProgram::Children() const {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == pid_ &&
        state != 'Z') {
      children.push_back(static_cast<pid_t>(std::stol(name)));
    }
  }
  return children;
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, ProgramOptions options) {
  RunningProgram program(arguments, std::move(options));
  ProgramResult result;
  result.exitCode = program.Wait();
  result.output = program.output();
  result.errors = program.errors();
  return result;
}

bool ProgramExists(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (::access((folder + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace tarnwell::test
