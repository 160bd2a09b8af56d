// Watches one connected socket from a thread of its own, for a client library
// that blocks on the socket without a time limit: the peer's hang-up is
// reported as soon as it happens, and a request that waits past its deadline
// has the socket shut down under it, so that whatever blocks on it returns.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace tarnwell {

class SocketWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // Watches `socket` through a duplicate of its own, so that the watch never
  // touches a descriptor number the library has closed and reused meanwhile.
  // `onHangUp` runs once, on the watch's thread, when the connection ends
  // (the peer went away, or a deadline shut the socket). Throws
  // std::system_error when no duplicate or thread can be had.
  SocketWatch(int socket, std::function<void()> onHangUp);
  // Stops the thread and closes the duplicate; the socket itself is the
  // library's.
  ~SocketWatch();
  SocketWatch(const SocketWatch&) = delete;
  SocketWatch& operator=(const SocketWatch&) = delete;

  // One request on the socket: from its construction to its destruction it
  // may take `bound`; after that the watch shuts the socket down.
  class Request {
   public:
    Request(SocketWatch& watch, std::chrono::milliseconds bound);
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
    // True once the watch shut the socket because this request took too long.
    bool Expired() const;

   private:
    SocketWatch& watch_;
    std::multiset<Clock::time_point>::iterator deadline_;
  };

  // True once the connection has ended or been shut down.
  bool HungUp() const;

  // Shuts the socket down now: every request blocked on it returns. Used
  // before the library is told to close a connection that may hang.
  void ShutDown();

 private:
  void Run();
  void Wake();
  void ShutDownLocked();

  int socket_ = -1;  // the duplicate
  int wakeUp_ = -1;  // an eventfd that interrupts the thread's poll
  std::function<void()> onHangUp_;

  mutable std::mutex mutex_;
  std::multiset<Clock::time_point> deadlines_;
  Clock::time_point expiredUpTo_{};  // deadlines up to here have expired
  bool shutDown_ = false;
  bool hungUp_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tarnwell
