// The probe before connecting, against sockets that behave as a server can:
// none there, one whose server takes no clients (as a stopped one), one that
// hangs up at once. A real server answering is in the engine's tests.
#include "speech/speech_server_probe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <ostream>
#include <thread>

#include "testing/test_folder.h"

namespace tarnwell {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Listener {
  kNone,     // nothing at the address
  kFile,     // a plain file where the socket should be
  kSilent,   // listens, never accepts: its clients wait in the queue
  kHangsUp,  // accepts a client and closes at once
};

struct ProbeCase {
  const char* name;
  bool network;
  Listener listener;
  ProbeResult expected;
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
  *os << c.name;
}

// A socket standing where the server would, in a folder of the test's own.
class FakeServerSocket {
 public:
  FakeServerSocket(bool network, Listener listener) {
    if (!network) address_.unixSocket = (folder_ / "speechd.sock").string();
    if (listener == Listener::kFile) std::ofstream(address_.unixSocket) << "not a socket";
    if (listener == Listener::kNone || listener == Listener::kFile) {
      if (network) address_ = {"", "127.0.0.1", FreePort()};
      return;
    }
    fd_ = network ? ListenNetwork() : ListenUnix();
    if (listener == Listener::kHangsUp) {
      acceptor_ = std::thread([fd = fd_] {
        const int client = ::accept(fd, nullptr, nullptr);
        if (client >= 0) ::close(client);
      });
    }
  }
  ~FakeServerSocket() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);  // ends a waiting accept
    if (acceptor_.joinable()) acceptor_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  const SpeechServerAddress& address() const { return address_; }

 private:
  int ListenUnix() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    std::strncpy(local.sun_path, address_.unixSocket.c_str(), sizeof local.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    EXPECT_EQ(::listen(fd, 4), 0);
    return fd;
  }
  int ListenNetwork() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    EXPECT_EQ(::listen(fd, 4), 0);
    socklen_t size = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    address_ = {"", "127.0.0.1", ntohs(local.sin_port)};
    return fd;
  }
  // A port nothing listens on: one the system gave out and took back.
  static int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t size = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    ::close(fd);
    return ntohs(local.sin_port);
  }

  test::TestFolder folder_{"probe"};
  SpeechServerAddress address_;
  int fd_ = -1;
  std::thread acceptor_;
};

class SpeechServerProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(SpeechServerProbeTest, TellsWhatIsThereWithinTheBound) {
  const ProbeCase& c = GetParam();
  const FakeServerSocket socket(c.network, c.listener);
  const auto start = Clock::now();
  EXPECT_EQ(ProbeSpeechServer(socket.address(), 300ms), c.expected);
  EXPECT_LT(Clock::now() - start, 800ms);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechServerProbeTest,
    ::testing::Values(
        ProbeCase{"NoSocket", false, Listener::kNone, ProbeResult::kNotListening},
        ProbeCase{"FileForASocket", false, Listener::kFile, ProbeResult::kNotListening},
        ProbeCase{"ServerTakesNoClients", false, Listener::kSilent, ProbeResult::kSilent},
        ProbeCase{"ServerHangsUp", false, Listener::kHangsUp, ProbeResult::kClosed},
        ProbeCase{"NoNetworkListener", true, Listener::kNone, ProbeResult::kNotListening},
        ProbeCase{"NetworkServerTakesNoClients", true, Listener::kSilent, ProbeResult::kSilent},
        ProbeCase{"NetworkServerHangsUp", true, Listener::kHangsUp, ProbeResult::kClosed}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
