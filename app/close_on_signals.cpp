#include "app/close_on_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

namespace tarnwell {
namespace {

constexpr std::array kCloseSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's writing end, for the handler; -1 when no object exists.
volatile sig_atomic_t writeEnd = -1;
std::array<struct sigaction, kCloseSignals.size()> earlier{};

void OnSignal(int) {
  // Only async-signal-safe calls here. A failed write is no loss: the pipe
  // is full, so a request is waiting already.
  const int saved = errno;
  const char byte = 1;
  if (writeEnd >= 0 && ::write(writeEnd, &byte, 1) < 0) errno = saved;
  errno = saved;
}

}  // namespace

CloseOnSignals::CloseOnSignals(std::function<void()> close, QObject* parent)
    : QObject(parent), close_(std::move(close)) {
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the signals keep their default
  writeEnd = pipe_[1];
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &CloseOnSignals::Received);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kCloseSignals.size(); ++i) {
    ::sigaction(kCloseSignals[i], &action, &earlier[i]);
  }
}

CloseOnSignals::~CloseOnSignals() {
  if (pipe_[0] < 0) return;
  for (std::size_t i = 0; i < kCloseSignals.size(); ++i) {
    ::sigaction(kCloseSignals[i], &earlier[i], nullptr);
  }
  writeEnd = -1;
  notifier_.reset();
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void CloseOnSignals::Received() {
  char bytes[64];
  while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
  }
  // Every signal asks again: a close during a reading waits for the sentence,
  // and a second one is no reason to lose the place.
  close_();
}

}  // namespace tarnwell
