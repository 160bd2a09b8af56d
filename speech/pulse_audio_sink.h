// Plays speech on the sound device through the desktop's sound server
// (PulseAudio, or PipeWire's PulseAudio service).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "speech/audio_sink.h"

namespace tarnwell {

class PulseAudioSink final : public AudioSink {
 public:
  // Connects lazily, at the first utterance, so that a reader started before
  // the sound server still speaks once it runs. Never fails.
  PulseAudioSink();
  ~PulseAudioSink() override;

  PulseAudioSink(const PulseAudioSink&) = delete;
  PulseAudioSink& operator=(const PulseAudioSink&) = delete;

  // Opens the playback stream if needed. Throws SpeechError "Cannot initialize
  // the audio device (<server's reason>)" when there is no server or device.
  void Begin(int sampleRate) override;
  // Blocks while the server's buffer is full. Throws SpeechError.
  void Write(std::span<const std::int16_t> samples) override;
  // Blocks until the server has played everything. Throws SpeechError.
  void Drain() override;
  // Drops what the server holds for the stream, so that it falls silent
  // within the stream's short latency; see AudioSink.
  void Abort() override;
  void ClearAbort() override { aborted_ = false; }

 private:
  struct Stream;
  // Drops the stream after a failure so the next utterance reconnects.
  [[noreturn]] void Fail(const char* what, int error);
  // Throws away what the server holds and has not played yet.
  void Flush();

  std::unique_ptr<Stream> stream_;
  // Held where the stream is replaced, and where Abort reaches it from
  // another thread; the writing thread reads it without.
  std::mutex streamMutex_;
  std::atomic<bool> aborted_{false};
  int sampleRate_ = 0;
};

}  // namespace tarnwell
