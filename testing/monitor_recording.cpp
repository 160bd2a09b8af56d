/*
 * Records a private sound server's monitor by running parec in a forked child, whose standard
 * output is a raw file of mono 16-bit little-endian samples. After the constructor waits for the
 * first bytes, a watcher thread checks the file's size every few milliseconds and keeps the
 * earliest start time that size implies. PositionMs uses that start time to place clock moments in
 * the recording. Stop ends the watcher and the recorder, then decodes the file. The free functions
 * find sound and cut slices in those samples by milliseconds.
 */
#include "testing/monitor_recording.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "testing/audio_analysis.h"
#include "testing/file_contents.h"
#include "testing/private_sound_server.h"
#include "testing/program_run.h"

namespace tarnwell::test {
namespace {

// Negative times clamp to sample 0. For example, 100 ms becomes sample 2205.
std::size_t SampleAt(double ms) {
  return static_cast<std::size_t>(std::max(0.0, ms) * MonitorRecording::kSampleRate / 1000);
}

}  // namespace

MonitorRecording::MonitorRecording(const std::string& pulseAddress)
    : folder_("monitor"), file_(folder_ / "monitor.raw") {
  pid_ = ::fork();
  if (pid_ == 0) {
    // The file opened here becomes parec's standard output. Exit code 127 marks both this failure
    // and a failed exec.
    const int out = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) ::_exit(127);
    ::dup2(out, STDOUT_FILENO);
    ::setenv("PULSE_SERVER", pulseAddress.c_str(), 1);
    const std::string rate = "--rate=" + std::to_string(kSampleRate);
    // A short latency keeps the file close behind what the sink plays.
    ::execlp("parec", "parec", "--raw", "--format=s16le", rate.c_str(), "--channels=1",
             "--latency-msec=20", "-d", PrivateSoundServer::kMonitor, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Waits up to 100 × 20 ms for the first bytes. If none arrive, started_ stays false and Running
  // reports false, but the watcher still starts.
  for (int i = 0; i < 100 && !started_; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    started_ = std::filesystem::exists(file_) && std::filesystem::file_size(file_) > 0;
  }
  watcher_ = std::thread([this] { Watch(); });
}

MonitorRecording::~MonitorRecording() {
  Stop();
}

void MonitorRecording::Watch() {
  std::unique_lock lock(mutex_);
  while (!stopped_) {
    // The mutex is released while the file size is read, so PositionMs does not wait on the
    // filesystem.
    lock.unlock();
    const Clock::time_point now = Clock::now();
    const auto recorded = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(RecordedMs()));
    lock.lock();
    // A file holding `recorded` ms of audio implies the recording began at now − recorded, and the
    // earliest such estimate is kept. At 1000 ms with 900 ms recorded, the start is 100. A later
    // lagging reading, such as 1850 ms recorded at 2000, implies 150 and is ignored.
    if (!start_ || now - recorded < *start_) start_ = now - recorded;
    // Waits 5 ms, but wakes at once when Stop sets stopped_.
    stopping_.wait_for(lock, std::chrono::milliseconds(5), [this] { return stopped_; });
  }
}

double MonitorRecording::PositionMs(Clock::time_point moment) const {
  const std::lock_guard lock(mutex_);
  if (!start_) return 0;
  return std::chrono::duration<double, std::milli>(moment - *start_).count();
}

double MonitorRecording::RecordedMs() const {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(file_, error);
  if (error) return 0;
  // Each sample is two bytes, and integer division drops an odd trailing byte.
  return static_cast<double>(bytes / 2) * 1000.0 / kSampleRate;
}

std::vector<std::int16_t> MonitorRecording::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  if (watcher_.joinable()) watcher_.join();
  // The recorder is ended and reaped before the file is read. pid_ is reset so that a second Stop,
  // from the destructor, sends no further signal.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string bytes = test::ReadFile(file_);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto low = static_cast<unsigned char>(bytes[2 * i]);
    const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
    // Little-endian byte pair; the int16 cast restores the sign.
    samples[i] = static_cast<std::int16_t>(low | (high << 8));
  }
  return samples;
}

bool MonitorRecorderInstalled() {
  return ProgramExists("parec");
}

std::unique_ptr<PrivateSoundServer> StartSoundServerToListenTo() {
  if (!SoundServerInstalled() || !MonitorRecorderInstalled()) {
    std::fprintf(stderr, "needs pulseaudio and pulseaudio-utils\n");
    return nullptr;
  }
  auto sound = std::make_unique<PrivateSoundServer>();
  if (!sound->Running()) {
    std::fprintf(stderr, "the private sound server did not start\n");
    return nullptr;
  }
  ::setenv("PULSE_SERVER", sound->Address().c_str(), 1);
  return sound;
}

double FirstSoundAfterMs(const std::vector<std::int16_t>& samples, double fromMs) {
  // A start past the end is clamped to the end, and the search then finds nothing, giving -1.
  const std::size_t from = std::min(SampleAt(fromMs), samples.size());
  const auto loud = std::find_if(samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end(),
                                 test::IsLoud);
  if (loud == samples.end()) return -1;
  // The result is measured from fromMs. A loud sample at index 22050 (1000 ms), searched from 500,
  // gives 500.
  return static_cast<double>(loud - samples.begin()) * 1000.0 / MonitorRecording::kSampleRate -
         fromMs;
}

double LastSoundMs(const std::vector<std::int16_t>& samples) {
  const auto loud = std::find_if(samples.rbegin(), samples.rend(), test::IsLoud);
  if (loud == samples.rend()) return -1;
  // rend() − loud − 1 turns the reverse iterator into the sample's forward index.
  return static_cast<double>(samples.rend() - loud - 1) * 1000.0 / MonitorRecording::kSampleRate;
}

std::vector<std::int16_t> Slice(const std::vector<std::int16_t>& samples, double fromMs,
                                double toMs) {
  const std::size_t from = std::min(SampleAt(fromMs), samples.size());
  // The end is clamped between from and the sample count, so a reversed range gives an empty slice
  // and an overlong one is cut at the end.
  const std::size_t to = std::clamp(SampleAt(toMs), from, samples.size());
  return {samples.begin() + static_cast<std::ptrdiff_t>(from),
          samples.begin() + static_cast<std::ptrdiff_t>(to)};
}

}  // namespace tarnwell::test
