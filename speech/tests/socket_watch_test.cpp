// The watch over a client library's socket, on a real socket pair: one end
// is the library's, blocked on it as libspeechd blocks; the other the server.
#include "speech/socket_watch.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace tarnwell {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class SocketWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends_), 0); }
  void TearDown() override {
    for (int end : ends_) {
      if (end >= 0) ::close(end);
    }
  }
  void CloseServerEnd() {
    ::close(ends_[1]);
    ends_[1] = -1;
  }

  // How the blocked library sees its socket: the bytes of a read, or 0 at
  // its end.
  std::future<ssize_t> BlockedRead() {
    return std::async(std::launch::async, [this] {
      char byte = 0;
      return ::read(ends_[0], &byte, 1);
    });
  }

  int library() const { return ends_[0]; }
  int server() const { return ends_[1]; }

  std::atomic<int> hangUps_ = 0;

 private:
  int ends_[2] = {-1, -1};
};

TEST_F(SocketWatchTest, ARequestPastItsBoundShutsTheSocketUnderTheBlockedLibrary) {
  SocketWatch watch(library(), [this] { ++hangUps_; });
  std::future<ssize_t> read = BlockedRead();
  const auto start = Clock::now();
  {
    const SocketWatch::Request request(watch, 200ms);
    ASSERT_EQ(read.wait_for(2s), std::future_status::ready) << "the library still waits";
    EXPECT_EQ(read.get(), 0) << "the library did not see the end of the connection";
    EXPECT_GE(Clock::now() - start, 190ms) << "cut before its bound";
    EXPECT_TRUE(request.Expired());
  }
  EXPECT_TRUE(watch.HungUp());
  for (int i = 0; i < 100 && hangUps_ == 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(hangUps_, 1);
}

TEST_F(SocketWatchTest, ThePeerGoingAwayIsReportedAtOnce) {
  SocketWatch watch(library(), [this] { ++hangUps_; });
  const SocketWatch::Request request(watch, 10s);
  const auto closedAt = Clock::now();
  CloseServerEnd();
  while (hangUps_ == 0 && Clock::now() - closedAt < 2s) std::this_thread::sleep_for(1ms);
  EXPECT_LT(Clock::now() - closedAt, 100ms);
  EXPECT_TRUE(watch.HungUp());
  EXPECT_FALSE(request.Expired()) << "the server went; no request ran out of time";
}

TEST_F(SocketWatchTest, AnAnsweredRequestLeavesTheConnectionAlone) {
  {
    SocketWatch watch(library(), [this] { ++hangUps_; });
    {
      const SocketWatch::Request request(watch, 200ms);
      std::this_thread::sleep_for(20ms);
      EXPECT_FALSE(request.Expired());
    }
    std::this_thread::sleep_for(400ms);  // past the bound of the finished request
    EXPECT_FALSE(watch.HungUp());
  }
  // The watch is gone, and the library's socket still carries the server's words.
  ASSERT_EQ(::write(server(), "2", 1), 1);
  char byte = 0;
  EXPECT_EQ(::read(library(), &byte, 1), 1);
  EXPECT_EQ(hangUps_, 0);
}

}  // namespace
}  // namespace tarnwell
