// SIGTERM (a logout, `kill`, a service manager's stop), SIGHUP (the terminal
// gone) and SIGINT (Ctrl+C) close the reader as its Close button does, so
// that the place and the listener's choices are saved. The handler only
// writes a byte to a pipe; the event loop reads it and closes the window.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tarnwell {

class CloseOnSignals : public QObject {
 public:
  // From here on, each of the signals runs `close` from the event loop.
  // At most one object may exist at a time.
  CloseOnSignals(std::function<void()> close, QObject* parent = nullptr);
  // Gives the signals their earlier handling back.
  ~CloseOnSignals() override;
  CloseOnSignals(const CloseOnSignals&) = delete;
  CloseOnSignals& operator=(const CloseOnSignals&) = delete;

 private:
  void Received();

  std::function<void()> close_;
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tarnwell
