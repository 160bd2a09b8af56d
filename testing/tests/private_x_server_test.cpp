#include "testing/private_x_server.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tarnwell::test {
namespace {

// True when a client can connect to the local socket of display ":N".
bool DisplayAccepts(const std::string& display) {
  const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

TEST(PrivateXServer, ServesItsOwnDisplayUntilItGoes) {
  if (!XServerInstalled()) GTEST_SKIP() << "Xvfb is missing: install xvfb";
  pid_t pid = -1;
  std::string display;
  {
    const PrivateXServer first;
    const PrivateXServer second;
    ASSERT_TRUE(first.Running());
    ASSERT_TRUE(second.Running());
    EXPECT_NE(first.Display(), second.Display());
    EXPECT_TRUE(DisplayAccepts(first.Display()));
    pid = first.pid();
    display = first.Display();
  }
  // Ended and reaped, not left behind as a zombie or a stray server.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_FALSE(DisplayAccepts(display));
}

}  // namespace
}  // namespace tarnwell::test
