#include "testing/private_x_server.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/program_run.h"
#include "testing/scoped_environment.h"
#include "testing/test_folder.h"

namespace tarnwell::test {
namespace {

using namespace std::chrono_literals;

bool ServesThroughBoth(const std::string& display) {
  return DisplayServes(display, XSocket::kAbstract) && DisplayServes(display, XSocket::kFile);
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
    EXPECT_TRUE(ServesThroughBoth(first.Display()));
    pid = first.pid();
    display = first.Display();
  }
  // Ended and reaped, not left behind as a zombie or a stray server.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_FALSE(DisplayServes(display, XSocket::kAbstract));
  EXPECT_FALSE(DisplayServes(display, XSocket::kFile));
}

// Servers of parallel tests come and go at once: none may share a display,
// and none may lose a socket to another's start or end.
TEST(PrivateXServer, ServersStartedAndEndedTogetherKeepTheirDisplays) {
  if (!XServerInstalled()) GTEST_SKIP() << "Xvfb is missing: install xvfb";
  constexpr int kThreads = 6;
  constexpr int kRounds = 3;
  std::mutex mutex;
  std::multiset<std::string> live;
  std::vector<std::string> faults;
  auto fault = [&](const std::string& what) {
    const std::lock_guard lock(mutex);
    faults.push_back(what);
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 random(static_cast<unsigned>(t));
      for (int round = 0; round < kRounds; ++round) {
        const PrivateXServer server;
        if (!server.Running()) {
          fault("a server did not start");
          continue;
        }
        const std::string display = server.Display();
        {
          const std::lock_guard lock(mutex);
          if (live.count(display) > 0) faults.push_back(display + " given to two servers");
          live.insert(display);
        }
        if (!ServesThroughBoth(display)) fault(display + " did not serve at its start");
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
        if (!ServesThroughBoth(display))
          fault(display + " stopped serving as others came and went");
        const std::lock_guard lock(mutex);
        live.erase(live.find(display));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// An X server resets when its last client leaves unless told not to; a reset
// drops the clients still connecting, as a program started just as a
// short-lived client (a screen reader's look at the root window) leaves.
TEST(PrivateXServer, AdmitsClientsThatComeAsOthersLeave) {
  if (!XServerInstalled()) GTEST_SKIP() << "Xvfb is missing: install xvfb";
  const PrivateXServer server;
  ASSERT_TRUE(server.Running());
  std::atomic<int> admitted = 0;
  std::atomic<int> refused = 0;
  const auto until = std::chrono::steady_clock::now() + 2s;
  std::vector<std::thread> clients;
  for (int t = 0; t < 3; ++t) {
    clients.emplace_back([&] {
      while (std::chrono::steady_clock::now() < until) {
        ++(DisplayServes(server.Display(), XSocket::kAbstract) ? admitted : refused);
      }
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(refused, 0) << "of " << admitted + refused << " clients";
  EXPECT_GT(admitted, 10);
}

// Xvfb, as the private server starts it from PATH, with the unlinking of its
// socket files held up (see socket_unlink_delay.cpp): the moment between its
// letting go of its display and its socket file going, short on an idle
// machine, as long as a loaded machine may make it.
class SlowlyEndingXvfb {
 public:
  SlowlyEndingXvfb() : folder_("slow-xvfb", FolderAccess::kEveryoneReads) {
    const auto wrapper = folder_ / "Xvfb";
    std::ofstream(wrapper) << "#!/bin/sh\nexport LD_PRELOAD='" TARNWELL_SOCKET_UNLINK_DELAY
                              "'\nexec /usr/bin/Xvfb \"$@\"\n";
    ::chmod(wrapper.c_str(), 0755);
    path_.emplace("PATH", folder_.path().string() + ":" + std::getenv("PATH"));
  }
  // Later servers start as usual.
  void Restore() { path_.reset(); }

 private:
  TestFolder folder_;
  std::optional<ScopedEnvironment> path_;
};

TEST(PrivateXServer, ServerStartedAsAnotherEndsKeepsItsSocketFile) {
  if (!XServerInstalled()) GTEST_SKIP() << "Xvfb is missing: install xvfb";
  SlowlyEndingXvfb slow;
  auto ending = std::make_unique<PrivateXServer>();
  slow.Restore();
  ASSERT_TRUE(ending->Running());
  const std::string endingDisplay = ending->Display();
  std::thread end([&] { ending.reset(); });
  // Once its display is free to the X protocol, its socket file still there.
  while (DisplayServes(endingDisplay, XSocket::kAbstract)) std::this_thread::sleep_for(5ms);
  const PrivateXServer started;
  end.join();
  ASSERT_TRUE(started.Running());
  EXPECT_TRUE(DisplayServes(started.Display(), XSocket::kAbstract));
  EXPECT_TRUE(DisplayServes(started.Display(), XSocket::kFile))
      << started.Display() << " lost its socket file to the server that ended on " << endingDisplay;
}

// tarnwell-private-x-server, as the Python tests' desktops start it: a
// display that serves, ended with its server on each signal that asks it to.
struct EndingSignal {
  const char* name;
  int number;
};

class PrivateXServerProgram : public ::testing::TestWithParam<EndingSignal> {};

TEST_P(PrivateXServerProgram, PrintsAServingDisplayAndEndsItsServer) {
  if (!XServerInstalled()) GTEST_SKIP() << "Xvfb is missing: install xvfb";
  RunningProgram program({TARNWELL_PRIVATE_X_SERVER_EXE});
  const std::optional<std::string> display = program.ReadLine();
  ASSERT_TRUE(display.has_value()) << program.errors();
  ASSERT_EQ(display->rfind(':', 0), 0u) << *display;
  EXPECT_TRUE(ServesThroughBoth(*display));
  const std::vector<pid_t> servers = program.Children();
  ASSERT_EQ(servers.size(), 1u);

  ::kill(program.pid(), GetParam().number);
  EXPECT_EQ(program.Wait(), 0) << program.errors();
  EXPECT_EQ(::kill(servers[0], 0), -1) << "its Xvfb still runs";
  EXPECT_FALSE(DisplayServes(*display, XSocket::kAbstract));
  EXPECT_FALSE(DisplayServes(*display, XSocket::kFile));
}

constexpr EndingSignal kEndingSignals[] = {
    {"Terminate", SIGTERM},
    {"Interrupt", SIGINT},
    {"HangUp", SIGHUP},
};

INSTANTIATE_TEST_SUITE_P(Signals, PrivateXServerProgram, ::testing::ValuesIn(kEndingSignals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell::test
