#include "testing/private_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "testing/program_run.h"

namespace tarnwell::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStartTime = std::chrono::seconds(20);
constexpr auto kEndTime = std::chrono::seconds(10);
constexpr int kReplyMilliseconds = 10000;

// The display numbers our servers take: past those a desktop or an X
// forwarding usually holds, so that a developer's own session costs no
// failed start.
constexpr int kFirstDisplay = 100;
constexpr int kLastDisplay = 1099;

// One lock file per display number, shared by every user the tests run as.
constexpr const char* kLockFolder = "/tmp/.tarnwell-x-displays";

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Made whole before it gets its name, so that no user meets it before it is
// writable by all.
bool MakeLockFolder() {
  struct stat status {};
  if (::stat(kLockFolder, &status) == 0) return S_ISDIR(status.st_mode);
  std::string made = std::string(kLockFolder) + ".XXXXXX";
  if (::mkdtemp(made.data()) == nullptr) return false;
  ::chmod(made.c_str(), 01777);
  if (::rename(made.c_str(), kLockFolder) != 0) ::rmdir(made.c_str());
  return ::stat(kLockFolder, &status) == 0 && S_ISDIR(status.st_mode);
}

// Our claim on display number `number`, or -1 when another of our servers
// holds it. Held until that server has been reaped: Xvfb lets go of its
// abstract socket (by which a new server finds the number taken) before it
// unlinks its socket file, so a server started on the number in between
// would lose its socket file to the one that is ending.
int ClaimDisplayNumber(int number) {
  const std::string path = std::string(kLockFolder) + "/" + std::to_string(number);
  int fd = -1;
  while (fd < 0) {
    // Opened read-only: flock needs no more, and a file made by another user
    // stays usable.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) break;
    fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads what Xvfb writes to its -displayfd once it listens: the display
// number and a line feed. "" when it ends or the deadline passes first.
std::string ReadDisplayNumber(int from, Clock::time_point deadline) {
  std::string number;
  while (Clock::now() < deadline) {
    pollfd ready{from, POLLIN, 0};
    const int polled = ::poll(&ready, 1, MillisecondsUntil(deadline));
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

// True when `pid` has ended and been reaped within `time`; its wait status
// goes to `status`.
bool ExitedWithin(pid_t pid, Clock::duration time, int& status) {
  const auto deadline = Clock::now() + time;
  for (;;) {
    const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
    if (reaped == pid || (reaped < 0 && errno == ECHILD)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void EndProcess(pid_t pid) {
  ::kill(pid, SIGTERM);
  int status = 0;
  if (ExitedWithin(pid, kEndTime, status)) return;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// Starts Xvfb on display `number`; its -displayfd is `displayFd`.
pid_t StartXvfb(int number, int displayFd) {
  // Made before the fork: a child of a threaded test may only call what is
  // safe after fork.
  const std::string display = ":" + std::to_string(number);
  const std::string fd = std::to_string(displayFd);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The write end stays open across exec in this child only: another
  // thread's child must not keep it, or its end would go unseen here.
  ::fcntl(displayFd, F_SETFD, 0);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const int devNull = ::open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
  }
  // The display is given, and -displayfd kept as the sign that it listens
  // (it also spares the lock file in /tmp, which a server killed by another
  // user leaves behind). -noreset: without it the server resets whenever its
  // last client leaves, dropping every client still connecting and every
  // root window property (the AT-SPI bus's address among them).
  ::execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
           "-nolisten", "tcp", "-noreset", "-ac", static_cast<char*>(nullptr));
  ::_exit(127);
}

enum class Start { kServing, kNumberTaken, kFailed };

// Starts Xvfb on `number` and waits until a client can connect through both
// of its sockets.
Start StartOn(int number, Clock::time_point deadline, pid_t& pid) {
  std::array<int, 2> pipeEnds{};
  if (::pipe2(pipeEnds.data(), O_CLOEXEC) != 0) return Start::kFailed;
  pid = StartXvfb(number, pipeEnds[1]);
  ::close(pipeEnds[1]);
  const std::string written = pid > 0 ? ReadDisplayNumber(pipeEnds[0], deadline) : "";
  ::close(pipeEnds[0]);
  if (pid < 0) return Start::kFailed;
  const std::string display = ":" + std::to_string(number);
  if (written == std::to_string(number) && DisplayServes(display, XSocket::kAbstract) &&
      DisplayServes(display, XSocket::kFile)) {
    return Start::kServing;
  }
  // Xvfb that ends at once found the display held by a server not ours;
  // one that could not be run (127) will not start on any other.
  int status = 0;
  if (written.empty() && Clock::now() < deadline && ExitedWithin(pid, kEndTime, status)) {
    pid = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 127 ? Start::kFailed : Start::kNumberTaken;
  }
  EndProcess(pid);
  pid = -1;
  return Start::kFailed;
}

bool ReadWithin(int fd, char* into, size_t size, Clock::time_point deadline) {
  size_t got = 0;
  while (got < size) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, MillisecondsUntil(deadline));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return false;
    const ssize_t n = ::read(fd, into + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

PrivateXServer::PrivateXServer() {
  if (!MakeLockFolder()) return;
  const auto deadline = Clock::now() + kStartTime;
  for (int number = kFirstDisplay; number <= kLastDisplay && Clock::now() < deadline; ++number) {
    const int lock = ClaimDisplayNumber(number);
    if (lock < 0) continue;
    pid_t pid = -1;
    const Start start = StartOn(number, deadline, pid);
    if (start == Start::kServing) {
      pid_ = pid;
      numberLock_ = lock;
      display_ = ":" + std::to_string(number);
      return;
    }
    ::close(lock);
    if (start == Start::kFailed) return;
  }
}

PrivateXServer::~PrivateXServer() {
  if (pid_ > 0) EndProcess(pid_);
  // Only now, with the server reaped and its socket file gone, may another
  // take the number.
  if (numberLock_ >= 0) ::close(numberLock_);
}

bool DisplayServes(const std::string& display, XSocket socket) {
  const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name starts with a zero byte and is as long as given.
  const size_t offset = socket == XSocket::kAbstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool served = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    // The connection setup of the X protocol, little-endian, version 11.0,
    // no authorisation; the reply's first byte is 1 when the server admits
    // the client.
    const std::array<char, 12> setup{'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::array<char, 8> reply{};
    const auto deadline = Clock::now() + std::chrono::milliseconds(kReplyMilliseconds);
    served = ::send(fd, setup.data(), setup.size(), MSG_NOSIGNAL) ==
                 static_cast<ssize_t>(setup.size()) &&
             ReadWithin(fd, reply.data(), reply.size(), deadline) && reply[0] == 1;
  }
  ::close(fd);
  return served;
}

bool XServerInstalled() {
  return ProgramExists("Xvfb");
}

}  // namespace tarnwell::test
