/*
 * Forks the exporter at TARNWELL_EXPORT_EXE with standard output on a pipe and standard error on a
 * pipe or pseudo-terminal, applying the chosen group, directory, file size limit and user before
 * exec. ReadLine buffers output a line at a time; Wait drains both streams, reaps the child and
 * caches its code. The destructor kills a child not yet reaped, and Children finds its live
 * workers through /proc.
 */
#include "export_process.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace tarnwell::testing {
namespace {

void ReadAll(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    into.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

ExportProcess::ExportProcess(const std::vector<std::string>& arguments,
                             ExportProcessOptions options) {
  // O_CLOEXEC keeps these ends out of the exported program; dup2 clears the flag on the child's
  // copies at 1 and 2.
  int out[2];
  int err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  if (options.onTerminal) {
    // err[0] is the master the test reads and err[1] the slave given to the child; openpty leaves
    // both inheritable, hence the fcntl calls.
    if (::openpty(&err[0], &err[1], nullptr, nullptr, nullptr) != 0) return;
    ::fcntl(err[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(err[1], F_SETFD, FD_CLOEXEC);
  } else if (::pipe2(err, O_CLOEXEC) != 0) {
    return;
  }
  std::vector<std::string> all = {TARNWELL_EXPORT_EXE};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into `all` and is built before fork, so the child makes only system calls until
  // execv.
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    if (options.ownProcessGroup) ::setpgid(0, 0);
    // Exit codes 98, 99 and 127 mark a failed chdir, privilege drop and exec.
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) {
      ::_exit(98);
    }
    if (options.fileSizeLimit) {
      const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    }
    // The group goes first, because once the uid is no longer root setgid would be refused.
    if (options.asNobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(99);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

ExportProcess::~ExportProcess() {
  if (pid_ > 0 && !exitCode_) {
    ::kill(pid_, SIGKILL);
    Wait();
  }
  if (out_ >= 0) ::close(out_);
  if (err_ >= 0) ::close(err_);
}

std::optional<std::string> ExportProcess::ReadLine() {
  for (;;) {
    // A partial line stays buffered: "a\nb" gives "a" and keeps "b", which output() shows once the
    // stream ends.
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

int ExportProcess::Wait() {
  if (exitCode_) return *exitCode_;
  if (pid_ <= 0) return -1;
  ReadAll(out_, output_);
  ReadAll(err_, errors_);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by SIGKILL (9) gives 128 + 9 = 137.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return *exitCode_;
}

std::vector<pid_t> ExportProcess::Children() const {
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
    // The state and parent id follow the last ')'; only direct children that are not zombies
    // count.
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == pid_ &&
        state != 'Z') {
      children.push_back(static_cast<pid_t>(std::stol(name)));
    }
  }
  return children;
}

ExportResult RunExport(const std::vector<std::string>& arguments, ExportProcessOptions options) {
  ExportProcess process(arguments, options);
  ExportResult result;
  result.exitCode = process.Wait();
  result.output = process.output();
  result.errors = process.errors();
  return result;
}

std::vector<std::string> FolderContents(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // An unreadable folder yields an empty list, since the error goes to `error` instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tarnwell::testing
