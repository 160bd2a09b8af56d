/*
 * Runs one thread that polls a duplicate of the socket and an eventfd, and shares with Requests a
 * multiset of deadlines guarded by `mutex_`. When the earliest deadline passes, the thread records
 * `expiredUpTo_` and shuts the socket down, so calls blocked on it return. `Wake` writes to the
 * eventfd so the thread recomputes its timeout after a deadline is added or a stop is asked for. A
 * hang-up seen by poll sets `hungUp_` and runs the callback.
 */
#include "speech/socket_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace tarnwell {
namespace {

[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Milliseconds for poll until `deadline`, rounded up so that the thread never
// wakes a moment early and spins; -1 for none.
int PollTimeout(const std::multiset<SocketWatch::Clock::time_point>& deadlines) {
  if (deadlines.empty()) return -1;
  const auto left = *deadlines.begin() - SocketWatch::Clock::now();
  if (left <= SocketWatch::Clock::duration::zero()) return 0;
  // Rounding up turns, for example, 2.3 ms left into 3 ms, never 2.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace

SocketWatch::SocketWatch(int socket, std::function<void()> onHangUp)
    : onHangUp_(std::move(onHangUp)) {
  // The duplicate takes the lowest free descriptor number and is closed on exec.
  socket_ = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
  if (socket_ < 0) ThrowSystemError("cannot watch the connection");
  wakeUp_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeUp_ < 0) {
    // `close` may overwrite errno, so the first error is kept for the throw.
    const int error = errno;
    ::close(socket_);
    errno = error;
    ThrowSystemError("cannot watch the connection");
  }
  // The thread starts last because Run reads every member. If starting it throws, no destructor
  // runs, so both descriptors are closed here.
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (...) {
    ::close(wakeUp_);
    ::close(socket_);
    throw;
  }
}

SocketWatch::~SocketWatch() {
  {
    const std::lock_guard lock(mutex_);
    // Run checks `stopping_` under the lock, and `Wake` ends a poll that has no timeout.
    stopping_ = true;
  }
  Wake();
  thread_.join();
  ::close(wakeUp_);
  ::close(socket_);
}

SocketWatch::Request::Request(SocketWatch& watch, std::chrono::milliseconds bound) : watch_(watch) {
  {
    const std::lock_guard lock(watch_.mutex_);
    // A multiset, because two requests can share a deadline; the iterator marks this request's own
    // entry. The wake lets the thread shorten its timeout when this deadline comes first.
    deadline_ = watch_.deadlines_.insert(Clock::now() + bound);
  }
  watch_.Wake();
}

SocketWatch::Request::~Request() {
  const std::lock_guard lock(watch_.mutex_);
  watch_.deadlines_.erase(deadline_);
}

bool SocketWatch::Request::Expired() const {
  const std::lock_guard lock(watch_.mutex_);
  // A request made after the shutdown has a later deadline, so it reads false.
  return *deadline_ <= watch_.expiredUpTo_;
}

bool SocketWatch::HungUp() const {
  {
    const std::lock_guard lock(mutex_);
    if (hungUp_ || shutDown_) return true;
  }
  // The socket itself, too: the library may have seen the end before the
  // watch's thread did.
  pollfd watched{socket_, POLLRDHUP, 0};
  return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void SocketWatch::ShutDown() {
  const std::lock_guard lock(mutex_);
  ShutDownLocked();
}

void SocketWatch::ShutDownLocked() {
  // The flag makes repeated calls shut the socket down only once.
  if (shutDown_) return;
  shutDown_ = true;
  ::shutdown(socket_, SHUT_RDWR);
}

void SocketWatch::Wake() {
  const std::uint64_t one = 1;
  // A full counter already means "wake up"; nothing else can fail here.
  [[maybe_unused]] const ssize_t written = ::write(wakeUp_, &one, sizeof one);
}

void SocketWatch::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!deadlines_.empty() && *deadlines_.begin() <= Clock::now()) {
      // Every deadline passed by now counts as expired, earlier ones included.
      expiredUpTo_ = Clock::now();
      ShutDownLocked();
    }
    // Once the connection has ended only a wake-up matters: the socket would
    // report its hang-up for ever.
    pollfd watched[2] = {{wakeUp_, POLLIN, 0}, {socket_, POLLRDHUP, 0}};
    const nfds_t count = hungUp_ ? 1 : 2;
    // After the shutdown deadlines no longer matter, so only a wake or a hang-up ends the wait.
    const int timeout = shutDown_ ? -1 : PollTimeout(deadlines_);
    lock.unlock();
    const int ready = ::poll(watched, count, timeout);
    if (ready > 0 && (watched[0].revents & POLLIN) != 0) {
      std::uint64_t wakes = 0;
      // Reading resets the eventfd counter to zero, so the next poll blocks again.
      [[maybe_unused]] const ssize_t got = ::read(wakeUp_, &wakes, sizeof wakes);
    }
    const bool endedNow =
        ready > 0 && count == 2 && (watched[1].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    lock.lock();
    if (endedNow) {
      hungUp_ = true;
      // The callback runs without the lock, so it may call HungUp or ShutDown.
      lock.unlock();
      onHangUp_();
      lock.lock();
    }
  }
}

}  // namespace tarnwell
