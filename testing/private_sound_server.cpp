/*
 * Runs pulseaudio in a forked child with only a null sink and a native-protocol socket inside a
 * test folder. Freeze, Thaw and the destructor act on the child by its pid. Running and Address
 * depend on the socket path.
 */
#include "testing/private_sound_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "testing/program_run.h"

namespace tarnwell::test {

PrivateSoundServer::PrivateSoundServer() : folder_("pulse"), socket_(folder_ / "native") {
  pid_ = ::fork();
  if (pid_ == 0) {
    // Anonymous authentication lets clients connect without a cookie.
    const std::string socketModule =
        "module-native-protocol-unix auth-anonymous=1 socket=" + socket_.string();
    ::execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
             "--use-pid-file=no", "--disable-shm=yes", "--log-target=stderr", "--log-level=0", "-L",
             "module-null-sink", "-L", socketModule.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Waits up to 100 × 50 ms for the socket file, then returns either way, so callers check
  // Running.
  for (int i = 0; i < 100 && !std::filesystem::exists(socket_); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

PrivateSoundServer::~PrivateSoundServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGCONT);  // a frozen daemon would not end
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

void PrivateSoundServer::Freeze() {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void PrivateSoundServer::Thaw() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

bool PrivateSoundServer::Running() const {
  // A child whose exec failed keeps pid_ positive but never makes the socket, so it reads as not
  // running.
  return pid_ > 0 && std::filesystem::exists(socket_);
}

std::string PrivateSoundServer::Address() const {
  return "unix:" + socket_.string();
}

bool SoundServerInstalled() {
  return ProgramExists("pulseaudio");
}

}  // namespace tarnwell::test
