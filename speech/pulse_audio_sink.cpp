#include "speech/pulse_audio_sink.h"

#include <pulse/error.h>
#include <pulse/sample.h>
#include <pulse/simple.h>

#include <string>

#include "speech/speech_error.h"

namespace tarnwell {
namespace {

// What the server keeps ahead of what is heard, and holds before it starts a
// stream. The server's default, two seconds, would be heard after the reader
// has fallen silent and hold back the first words of an engine that streams.
// Starting a stream on less than this made a drain on the server return
// before the sound was heard, so the start waits for the whole of it.
constexpr pa_usec_t kBufferUsec = 150000;

}  // namespace

struct PulseAudioSink::Stream {
  pa_simple* connection = nullptr;
  ~Stream() {
    if (connection != nullptr) pa_simple_free(connection);
  }
};

PulseAudioSink::PulseAudioSink() = default;
PulseAudioSink::~PulseAudioSink() = default;

void PulseAudioSink::Begin(int sampleRate) {
  if (stream_ && sampleRate == sampleRate_) return;
  {
    const std::lock_guard lock(streamMutex_);
    stream_.reset();
  }
  const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(sampleRate), 1};
  pa_buffer_attr buffering{};
  buffering.maxlength = static_cast<std::uint32_t>(-1);
  buffering.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferUsec, &spec));
  buffering.prebuf = static_cast<std::uint32_t>(-1);
  buffering.minreq = static_cast<std::uint32_t>(-1);
  buffering.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  // Without a server this returns at once with "Connection refused"; as root
  // or without the server binary nothing is spawned.
  pa_simple* connection = pa_simple_new(nullptr, "Tarnwell", PA_STREAM_PLAYBACK, nullptr,
                                        "Reading aloud", &spec, nullptr, &buffering, &error);
  if (connection == nullptr) Fail("Cannot initialize the audio device", error);
  auto stream = std::make_unique<Stream>();
  stream->connection = connection;
  {
    const std::lock_guard lock(streamMutex_);
    stream_ = std::move(stream);
  }
  sampleRate_ = sampleRate;
}

void PulseAudioSink::Write(std::span<const std::int16_t> samples) {
  if (aborted_) return;
  if (!stream_) throw SpeechError("Cannot play on the audio device (no stream is open)");
  int error = 0;
  if (pa_simple_write(stream_->connection, samples.data(), samples.size_bytes(), &error) < 0) {
    Fail("Cannot play on the audio device", error);
  }
  // An Abort during the write flushed what came before; this drops the rest.
  if (aborted_) Flush();
}

void PulseAudioSink::Drain() {
  if (!stream_ || aborted_) return;
  int error = 0;
  if (pa_simple_drain(stream_->connection, &error) < 0) {
    Fail("Cannot play on the audio device", error);
  }
}

void PulseAudioSink::Abort() {
  aborted_ = true;
  Flush();
}

void PulseAudioSink::Flush() {
  // pa_simple locks the server connection's own loop in every call, so this
  // may run while the writing thread waits in a write or a drain, which the
  // flush then ends. Its failure is the next write's to report.
  const std::lock_guard lock(streamMutex_);
  if (stream_) pa_simple_flush(stream_->connection, nullptr);
}

void PulseAudioSink::Fail(const char* what, int error) {
  {
    const std::lock_guard lock(streamMutex_);
    stream_.reset();
  }
  throw SpeechError(std::string(what) + " (" + pa_strerror(error) + ")");
}

}  // namespace tarnwell
