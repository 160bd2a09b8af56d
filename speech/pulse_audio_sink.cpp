#include "speech/pulse_audio_sink.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <string>
#include <utility>

#include "speech/speech_error.h"

namespace tarnwell {
namespace {

// What the server keeps ahead of what is heard, and holds before it starts a
// stream. The server's default, two seconds, would be heard after the reader
// has fallen silent and hold back the first words of an engine that streams.
// Starting a stream on less than this made a drain on the server return
// before the sound was heard, so the start waits for the whole of it.
constexpr pa_usec_t kBufferUsec = 150000;

constexpr const char* kNoAnswer = "the sound server does not answer";

pa_usec_t Usec(std::chrono::microseconds duration) {
  return static_cast<pa_usec_t>(duration.count());
}

// Holds the lock of the connection's loop thread: every call into the client
// library, and every look at what its callbacks set, is made under it.
class LoopLock {
 public:
  explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
  LoopLock(const LoopLock&) = delete;
  LoopLock& operator=(const LoopLock&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

}  // namespace

// One playback stream on the server, over the client library's asynchronous
// interface, whose every wait has a deadline and ends when the sink aborts.
// The library's blocking interface waits for the server without a bound: a
// stopped server held the reader, and a Stop meant to silence it, for ever.
class PulseAudioSink::Connection {
 public:
  enum class Outcome { kDone, kAborted, kLate, kFailed };

  // Starts the library's loop thread. Throws SpeechError when it cannot.
  explicit Connection(const std::atomic<bool>& aborted) : aborted_(aborted) {
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr || pa_threaded_mainloop_start(loop_) < 0) {
      if (loop_ != nullptr) pa_threaded_mainloop_free(loop_);
      throw SpeechError("Cannot initialize the audio device (the sound client cannot start)");
    }
    const LoopLock lock(loop_);
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Tarnwell");
    if (context_ != nullptr) pa_context_set_state_callback(context_, &OnChange, this);
  }

  ~Connection() {
    // With the loop thread stopped nothing else touches these; none of the
    // calls below waits for the server.
    pa_threaded_mainloop_stop(loop_);
    if (alarm_ != nullptr) pa_threaded_mainloop_get_api(loop_)->time_free(alarm_);
    if (stream_ != nullptr) {
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
    }
    if (context_ != nullptr) {
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
    pa_threaded_mainloop_free(loop_);
  }

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Outcome Connect(int sampleRate) {
    const LoopLock lock(loop_);
    if (context_ == nullptr) return Outcome::kFailed;
    // Without a server this fails at once with "Connection refused"; as root
    // or without the server binary nothing is spawned.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
      return Outcome::kFailed;
    }
    Outcome outcome = WaitUntil(
        [this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; }, kAnswerWithin);
    if (outcome != Outcome::kDone) return outcome;

    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(sampleRate), 1};
    pa_buffer_attr buffering{};
    buffering.maxlength = static_cast<std::uint32_t>(-1);
    buffering.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferUsec, &spec));
    buffering.prebuf = static_cast<std::uint32_t>(-1);
    buffering.minreq = static_cast<std::uint32_t>(-1);
    buffering.fragsize = static_cast<std::uint32_t>(-1);
    stream_ = pa_stream_new(context_, "Reading aloud", &spec, nullptr);
    if (stream_ == nullptr) return Outcome::kFailed;
    pa_stream_set_state_callback(stream_, &OnStreamChange, this);
    pa_stream_set_write_callback(stream_, &OnWritable, this);
    pa_stream_set_latency_update_callback(stream_, &OnStreamEvent, this);
    // As the blocking interface did: the latency asked for is the whole way
    // to the listener's ear, not the server's buffer alone.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(stream_, nullptr, &buffering, flags, nullptr, nullptr) < 0) {
      return Outcome::kFailed;
    }
    outcome = WaitUntil([this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; },
                        kAnswerWithin);
    return outcome;
  }

  // Hands over as much as the server asks for, until all of `bytes` is
  // queued.
  Outcome Write(const std::uint8_t* bytes, std::size_t size) {
    const LoopLock lock(loop_);
    while (size > 0) {
      std::size_t writable = 0;
      const Outcome outcome = WaitUntil(
          [&] {
            writable = pa_stream_writable_size(stream_);
            return writable > 0 && writable != static_cast<std::size_t>(-1);
          },
          kAnswerWithin);
      if (outcome != Outcome::kDone) return outcome;
      const std::size_t part = std::min(writable, size);
      if (pa_stream_write(stream_, bytes, part, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        return Outcome::kFailed;
      }
      bytes += part;
      size -= part;
    }
    return Outcome::kDone;
  }

  Outcome Drain() {
    const LoopLock lock(loop_);
    DrainResult result{this};
    pa_operation* drain = pa_stream_drain(stream_, &OnDrained, &result);
    if (drain == nullptr) return Outcome::kFailed;
    // What is queued plays first: at most the buffer, and the device's own.
    const Outcome outcome =
        WaitUntil([&] { return pa_operation_get_state(drain) != PA_OPERATION_RUNNING; },
                  kAnswerWithin + std::chrono::seconds(1));
    if (outcome != Outcome::kDone) pa_operation_cancel(drain);
    pa_operation_unref(drain);
    if (outcome != Outcome::kDone) return outcome;
    return result.succeeded ? Outcome::kDone : Outcome::kFailed;
  }

  // Asks the server to drop what it holds, without waiting for its answer,
  // and wakes a wait on the writing thread so it sees the abort. Any thread
  // but the loop's own.
  void Flush() {
    const LoopLock lock(loop_);
    if (stream_ != nullptr && pa_stream_get_state(stream_) == PA_STREAM_READY) {
      if (pa_operation* flush = pa_stream_flush(stream_, nullptr, nullptr)) {
        pa_operation_unref(flush);
      }
    }
    pa_threaded_mainloop_signal(loop_, 0);
  }

  // The server's reason for the last failure.
  std::string Reason() {
    const LoopLock lock(loop_);
    return pa_strerror(context_ != nullptr ? pa_context_errno(context_) : PA_ERR_INTERNAL);
  }

 private:
  struct DrainResult {
    Connection* connection;
    bool succeeded = false;
  };

  // Waits, the loop locked, until `ready` holds, the connection breaks, the
  // sink aborts or `within` has passed without a word from the server. A
  // server whose buffer is full takes no sound for a while, but still
  // answers the stream's timing queries.
  template <typename Ready>
  Outcome WaitUntil(Ready ready, std::chrono::microseconds within) {
    heardAt_ = pa_rtclock_now();
    for (;;) {
      if (Broken()) return Outcome::kFailed;
      if (ready()) return Outcome::kDone;
      if (aborted_) return Outcome::kAborted;
      const pa_usec_t deadline = heardAt_ + Usec(within);
      if (pa_rtclock_now() >= deadline) return Outcome::kLate;
      if (alarm_ == nullptr) {
        alarm_ = pa_context_rttime_new(context_, deadline, &OnAlarm, this);
      } else {
        pa_context_rttime_restart(context_, alarm_, deadline);
      }
      pa_threaded_mainloop_wait(loop_);
    }
  }

  bool Broken() const {
    const pa_context_state_t context = pa_context_get_state(context_);
    if (context == PA_CONTEXT_FAILED || context == PA_CONTEXT_TERMINATED) return true;
    if (stream_ == nullptr) return false;
    const pa_stream_state_t stream = pa_stream_get_state(stream_);
    return stream == PA_STREAM_FAILED || stream == PA_STREAM_TERMINATED;
  }

  // The callbacks run on the loop thread, the lock held; each but the alarm
  // is word from the server, and each wakes the wait.
  void Heard() {
    heardAt_ = pa_rtclock_now();
    pa_threaded_mainloop_signal(loop_, 0);
  }
  static void OnChange(pa_context*, void* self) { static_cast<Connection*>(self)->Heard(); }
  static void OnStreamChange(pa_stream*, void* self) { static_cast<Connection*>(self)->Heard(); }
  static void OnStreamEvent(pa_stream*, void* self) { static_cast<Connection*>(self)->Heard(); }
  static void OnWritable(pa_stream*, std::size_t, void* self) {
    static_cast<Connection*>(self)->Heard();
  }
  static void OnAlarm(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    pa_threaded_mainloop_signal(static_cast<Connection*>(self)->loop_, 0);
  }
  static void OnDrained(pa_stream*, int success, void* result) {
    auto* drain = static_cast<DrainResult*>(result);
    drain->succeeded = success != 0;
    drain->connection->Heard();
  }

  const std::atomic<bool>& aborted_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_time_event* alarm_ = nullptr;
  pa_usec_t heardAt_ = 0;  // when the server last said anything
};

PulseAudioSink::PulseAudioSink() = default;
PulseAudioSink::~PulseAudioSink() = default;

void PulseAudioSink::Begin(int sampleRate) {
  if (connection_ && sampleRate == sampleRate_) return;
  Publish(nullptr);
  if (aborted_) return;  // Write and Drain return at once until ClearAbort
  auto connection = std::make_shared<Connection>(aborted_);
  // Published before it connects, so that an Abort ends the wait.
  Publish(connection);
  switch (connection->Connect(sampleRate)) {
    case Connection::Outcome::kDone:
      sampleRate_ = sampleRate;
      return;
    case Connection::Outcome::kAborted:
      Publish(nullptr);
      return;
    case Connection::Outcome::kLate:
      Fail("Cannot initialize the audio device", kNoAnswer);
    case Connection::Outcome::kFailed:
      Fail("Cannot initialize the audio device", connection->Reason());
  }
}

void PulseAudioSink::Write(std::span<const std::int16_t> samples) {
  if (aborted_) return;
  if (!connection_) throw SpeechError("Cannot play on the audio device (no stream is open)");
  switch (connection_->Write(reinterpret_cast<const std::uint8_t*>(samples.data()),
                             samples.size_bytes())) {
    case Connection::Outcome::kDone:
    case Connection::Outcome::kAborted:  // the flush dropped what came before
      return;
    case Connection::Outcome::kLate:
      Fail("Cannot play on the audio device", kNoAnswer);
    case Connection::Outcome::kFailed:
      Fail("Cannot play on the audio device", connection_->Reason());
  }
}

void PulseAudioSink::Drain() {
  if (!connection_ || aborted_) return;
  switch (connection_->Drain()) {
    case Connection::Outcome::kDone:
    case Connection::Outcome::kAborted:
      return;
    case Connection::Outcome::kLate:
      Fail("Cannot play on the audio device", kNoAnswer);
    case Connection::Outcome::kFailed:
      Fail("Cannot play on the audio device", connection_->Reason());
  }
}

void PulseAudioSink::Abort() {
  aborted_ = true;
  std::shared_ptr<Connection> connection;
  {
    const std::lock_guard lock(connectionMutex_);
    connection = connection_;
  }
  // Its failure is the next write's to report.
  if (connection) connection->Flush();
}

void PulseAudioSink::Publish(std::shared_ptr<Connection> connection) {
  std::shared_ptr<Connection> old;
  {
    const std::lock_guard lock(connectionMutex_);
    old = std::exchange(connection_, std::move(connection));
  }
  // `old` goes here, outside the lock.
}

void PulseAudioSink::Fail(const char* what, const std::string& reason) {
  Publish(nullptr);
  throw SpeechError(std::string(what) + " (" + reason + ")");
}

}  // namespace tarnwell
