// tarnwell-private-x-server: a PrivateXServer for the tests written in
// Python, so that their servers start, serve and end as the C++ tests' do.
//
// Prints the display (":N") on a line once a client can connect, then keeps
// the server until told to end (SIGTERM, SIGINT or SIGHUP, or the end of the
// process that started it), ends it and waits until it has gone. Exit code 0
// after such an end; 1 when the server does not start or ends on its own.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "testing/private_x_server.h"

int main() {
  // Waited for below, not handled: blocked before the server starts, so that
  // none is lost in between. The server's child unblocks them for Xvfb.
  sigset_t awaited;
  ::sigemptyset(&awaited);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) ::sigaddset(&awaited, signal);
  ::sigprocmask(SIG_BLOCK, &awaited, nullptr);
  ::signal(SIGCHLD, SIG_DFL);
  // A test killed by its timeout leaves no server behind.
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) return 1;

  const tarnwell::test::PrivateXServer server;
  if (!server.Running()) {
    std::fputs("tarnwell-private-x-server: Xvfb did not start\n", stderr);
    return 1;
  }
  std::printf("%s\n", server.Display().c_str());
  std::fflush(stdout);

  for (;;) {
    const int signal = ::sigwaitinfo(&awaited, nullptr);
    if (signal < 0) continue;  // EINTR
    if (signal != SIGCHLD) return 0;
    // Looked at, not reaped: the server's destructor reaps it.
    siginfo_t ended{};
    if (::waitid(P_PID, server.pid(), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        ended.si_pid == server.pid()) {
      std::fputs("tarnwell-private-x-server: Xvfb ended on its own\n", stderr);
      return 1;
    }
  }
}
