#include "testing/private_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "testing/program_run.h"

namespace tarnwell::test {
namespace {

constexpr int kStartMilliseconds = 20000;

// Reads what Xvfb writes to its -displayfd: the display number and a line
// feed. "" when it ends or the time runs out first.
std::string ReadDisplayNumber(int from) {
  std::string number;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMilliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{from, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return {};
    char c = 0;
    const ssize_t got = ::read(from, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return {};
    if (c == '\n') return number;
    number.push_back(c);
  }
  return {};
}

}  // namespace

PrivateXServer::PrivateXServer() {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return;
  ::fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
  pid_ = ::fork();
  if (pid_ == 0) {
    // The write end stays open across exec: Xvfb writes its display there.
    const int devNull = ::open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      ::dup2(devNull, STDIN_FILENO);
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(devNull, STDERR_FILENO);
    }
    const std::string fd = std::to_string(pipeEnds[1]);
    // The abstract local socket stays on: through it a second server finds
    // the display taken.
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  if (pid_ < 0) {
    ::close(pipeEnds[0]);
    return;
  }
  const std::string number = ReadDisplayNumber(pipeEnds[0]);
  ::close(pipeEnds[0]);
  if (number.empty()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return;
  }
  display_ = ":" + number;
}

PrivateXServer::~PrivateXServer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

bool XServerInstalled() {
  return ProgramExists("Xvfb");
}

}  // namespace tarnwell::test
