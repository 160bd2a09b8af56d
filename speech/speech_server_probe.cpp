/*
 * Finds out, within one deadline, whether a speech-dispatcher address has a server that answers.
 * It opens a non-blocking socket, connects either to the Unix socket path or to the first IPv4
 * address the host resolves to, sends QUIT, and waits for any reply. ProbeSpeechServer computes
 * the deadline once, and connecting, sending and receiving all share it. Every outcome becomes a
 * ProbeResult rather than an error, and Descriptor closes the socket on each return path.
 */
#include "speech/speech_server_probe.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace tarnwell {
namespace {

using Clock = std::chrono::steady_clock;

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  // Takes ownership of `fd`; a negative value from a failed socket call is kept but never closed.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copying is deleted so that the descriptor is closed exactly once.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Rounds up, so 0.3 ms left becomes 1 ms rather than an immediate timeout. A passed deadline gives
// 0, never a negative value, which poll would take as waiting for ever.
int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on `fd` until `deadline`; false when they did not come.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd watched{fd, events, 0};
    const int ready = ::poll(&watched, 1, MillisecondsUntil(deadline));
    if (ready > 0) return true;
    // An interrupted poll is retried with the time now left; any other poll error counts as the
    // events not coming.
    if (ready == 0 || errno != EINTR) return false;
  }
}

// Connect errors that mean no server is at the address. Any other SO_ERROR value is reported by
// ConnectNetwork as kClosed.
bool NothingListens(int error) {
  return error == ECONNREFUSED || error == ENOENT || error == ENOTDIR || error == EACCES ||
         error == ENETUNREACH || error == EHOSTUNREACH || error == EADDRNOTAVAIL;
}

// A Unix socket refuses a non-blocking connect with EAGAIN while its queue of
// waiting clients is full (the server is not taking them): try again until
// the deadline.
std::optional<ProbeResult> ConnectUnix(int fd, const std::string& path,
                                       Clock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path that cannot fit in sun_path together with its terminating NUL cannot be addressed; the
  // memcpy below copies that NUL.
  if (path.size() >= sizeof address.sun_path) return ProbeResult::kNotListening;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  for (;;) {
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      // nullopt means connected: the caller goes on to AskToQuit.
      return std::nullopt;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return ProbeResult::kNotListening;
    if (Clock::now() >= deadline) return ProbeResult::kSilent;
    // The sleep is not cut to the deadline, so kSilent can come up to 20 ms after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::optional<ProbeResult> ConnectNetwork(int fd, const sockaddr* address, socklen_t length,
                                          Clock::time_point deadline) {
  // A non-blocking connect may still succeed at once.
  if (::connect(fd, address, length) == 0) return std::nullopt;
  // EINPROGRESS and EINTR both leave the connect going on in the background, so the code waits for
  // the socket to become writable.
  if (errno != EINPROGRESS && errno != EINTR) return ProbeResult::kNotListening;
  if (!WaitFor(fd, POLLOUT, deadline)) return ProbeResult::kSilent;
  int error = 0;
  socklen_t size = sizeof error;
  // Writability alone does not mean success: the pending connect's result is read from SO_ERROR.
  // If getsockopt itself fails, `error` stays 0 and the result is kClosed.
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
    return NothingListens(error) ? ProbeResult::kNotListening : ProbeResult::kClosed;
  }
  return std::nullopt;
}

// Asks the connected server to end the session and waits for its answer.
ProbeResult AskToQuit(int fd, Clock::time_point deadline) {
  // The terminating NUL is not sent: `sizeof kQuit - 1` is 6 bytes.
  static constexpr char kQuit[] = "QUIT\r\n";
  std::size_t sent = 0;
  while (sent < sizeof kQuit - 1) {
    if (!WaitFor(fd, POLLOUT, deadline)) return ProbeResult::kSilent;
    // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE. A
    // partial send resumes at `sent`.
    const ssize_t n = ::send(fd, kQuit + sent, sizeof kQuit - 1 - sent, MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return ProbeResult::kClosed;
    sent += static_cast<std::size_t>(n);
  }
  for (;;) {
    if (!WaitFor(fd, POLLIN, deadline)) return ProbeResult::kSilent;
    char answer[64];
    const ssize_t n = ::recv(fd, answer, sizeof answer, 0);
    // Any byte counts as an answer; its content is not checked.
    if (n > 0) return ProbeResult::kAnswers;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // recv returning 0 means the server closed the connection before answering.
    return ProbeResult::kClosed;
  }
}

ProbeResult ProbeUnix(const std::string& path, Clock::time_point deadline) {
  const Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return ProbeResult::kNotListening;
  if (const auto failed = ConnectUnix(fd.get(), path, deadline)) return *failed;
  return AskToQuit(fd.get(), deadline);
}

ProbeResult ProbeNetwork(const std::string& host, int port, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = AF_INET;  // as the client library connects
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    return ProbeResult::kNotListening;
  }
  const Descriptor fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  // Starts as kNotListening so that a failed socket() call reports that.
  std::optional<ProbeResult> failed = ProbeResult::kNotListening;
  // Only the first address returned is tried.
  if (fd.get() >= 0) failed = ConnectNetwork(fd.get(), found->ai_addr, found->ai_addrlen, deadline);
  ::freeaddrinfo(found);
  if (failed) return *failed;
  return AskToQuit(fd.get(), deadline);
}

}  // namespace

ProbeResult ProbeSpeechServer(const SpeechServerAddress& address, std::chrono::milliseconds bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  // An empty unixSocket selects the host and port.
  return address.unixSocket.empty() ? ProbeNetwork(address.host, address.port, deadline)
                                    : ProbeUnix(address.unixSocket, deadline);
}

}  // namespace tarnwell
