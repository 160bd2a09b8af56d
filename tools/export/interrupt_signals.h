// Ctrl+C and its kin while an export runs: the signals are blocked and only
// let through while the export waits for its workers, so that it ends by its
// own clean-up (no half-written file stays behind) instead of on the spot.
#pragma once

#include <signal.h>

namespace tarnwell {

class InterruptSignals {
 public:
  // Catches SIGINT, SIGTERM and SIGHUP, blocks them, and ignores SIGPIPE.
  InterruptSignals();
  // Lets a signal still waiting reach the catcher, then restores the old
  // handling.
  ~InterruptSignals();
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

  // The signal mask to wait with (ppoll): these signals let through.
  const sigset_t* WaitMask() const { return &waitMask_; }
  // The first signal caught or waiting, 0 when none.
  int Received() const;

  // In a forked worker: the default handling of every signal above, unblocked.
  static void RestoreDefaults();

 private:
  sigset_t blocked_{};
  sigset_t waitMask_{};
  sigset_t previousMask_{};
  struct sigaction previous_[4]{};
};

}  // namespace tarnwell
