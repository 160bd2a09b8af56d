/*
 * Keeps SIGINT, SIGTERM and SIGHUP blocked while the object lives and records the first one
 * delivered while WaitMask is in use. SIGPIPE is ignored, and the destructor restores the old mask
 * and handlers.
 */
#include "tools/export/interrupt_signals.h"

namespace tarnwell {
namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t g_received = 0;

void Catch(int signal) {
  // Only the first signal is kept; later ones never overwrite it.
  if (g_received == 0) g_received = signal;
}

}  // namespace

InterruptSignals::InterruptSignals() {
  g_received = 0;
  sigemptyset(&blocked_);
  for (int signal : kCaught) sigaddset(&blocked_, signal);
  // Blocking comes before installing the catcher, so a signal arriving in between stays pending
  // instead of acting under its old handling.
  sigprocmask(SIG_BLOCK, &blocked_, &previousMask_);
  waitMask_ = previousMask_;
  for (int signal : kCaught) sigdelset(&waitMask_, signal);
  struct sigaction catcher {};
  catcher.sa_handler = &Catch;
  sigemptyset(&catcher.sa_mask);
  // previous_ holds the three old actions at 0 to 2 and SIGPIPE's at 3, the order the destructor
  // restores them in.
  for (int i = 0; i < 3; ++i) sigaction(kCaught[i], &catcher, &previous_[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous_[3]);
}

InterruptSignals::~InterruptSignals() {
  // Unmasking first lets a pending signal run Catch before the old handlers come back.
  sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
  for (int i = 0; i < 3; ++i) sigaction(kCaught[i], &previous_[i], nullptr);
  sigaction(SIGPIPE, &previous_[3], nullptr);
}

int InterruptSignals::Received() const {
  if (g_received != 0) return g_received;
  sigset_t pending;
  // A blocked signal that has arrived stays pending, so it counts here even though Catch has not
  // run.
  sigpending(&pending);
  for (int signal : kCaught) {
    if (sigismember(&pending, signal)) return signal;
  }
  return 0;
}

void InterruptSignals::RestoreDefaults() {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigset_t unblock;
  sigemptyset(&unblock);
  for (int signal : kCaught) {
    sigaction(signal, &standard, nullptr);
    sigaddset(&unblock, signal);
  }
  sigaction(SIGPIPE, &standard, nullptr);
  // The handlers are reset before the signals are unblocked, so a pending signal takes its default
  // action.
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
}

}  // namespace tarnwell
