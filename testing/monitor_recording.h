// Records what a private sound server's null sink plays, as a listener would
// hear it, with `parec` on the sink's monitor.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/test_folder.h"

namespace tarnwell::test {

class PrivateSoundServer;

class MonitorRecording {
 public:
  static constexpr int kSampleRate = 22050;  // mono, 16 bits

  // Starts recording from the server at `pulseAddress` and waits until
  // samples arrive.
  explicit MonitorRecording(const std::string& pulseAddress);
  // Stops the recorder by its process id and removes its file.
  ~MonitorRecording();
  MonitorRecording(const MonitorRecording&) = delete;
  MonitorRecording& operator=(const MonitorRecording&) = delete;

  using Clock = std::chrono::steady_clock;

  bool Running() const { return pid_ > 0 && started_; }

  // Where a moment falls in the recording, in milliseconds from its start.
  // The sink plays in real time, so the recording's start is the moment
  // least far behind the file's growth, watched every few milliseconds;
  // a recorder that falls behind for a while does not move it.
  double PositionMs(Clock::time_point moment) const;

  // Stops the recorder and returns everything it recorded.
  std::vector<std::int16_t> Stop();

 private:
  void Watch();
  double RecordedMs() const;

  test::TestFolder folder_;
  std::filesystem::path file_;
  pid_t pid_ = -1;
  bool started_ = false;

  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::optional<Clock::time_point> start_;
  std::thread watcher_;
};

// True when `parec` is installed.
bool MonitorRecorderInstalled();

// For a benchmark that listens: a private sound server that this process
// plays to from now on (PULSE_SERVER) and whose monitor can be recorded.
// Null, having said why on standard error, when one cannot be had.
std::unique_ptr<PrivateSoundServer> StartSoundServerToListenTo();

// Milliseconds from `fromMs` into the recording to its first sample above
// the quiet threshold (1 % of full scale); -1 when there is none.
double FirstSoundAfterMs(const std::vector<std::int16_t>& samples, double fromMs);

// The time of the last sample above the quiet threshold, in milliseconds from
// the recording's start; -1 when there is none.
double LastSoundMs(const std::vector<std::int16_t>& samples);

// The samples between two times of the recording.
std::vector<std::int16_t> Slice(const std::vector<std::int16_t>& samples, double fromMs,
                                double toMs);

}  // namespace tarnwell::test
