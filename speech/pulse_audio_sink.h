// Plays speech on the sound device through the desktop's sound server
// (PulseAudio, or PipeWire's PulseAudio service).
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "speech/audio_sink.h"

namespace tarnwell {

class PulseAudioSink final : public AudioSink {
 public:
  // How long the sound server may stay silent while the reader waits for it
  // (to connect, to take more sound, to finish playing) before it counts as
  // not answering: a server that is stopped or hung must not hold the reader
  // for ever.
  static constexpr std::chrono::seconds kAnswerWithin{5};

  // Connects lazily, at the first utterance, so that a reader started before
  // the sound server still speaks once it runs. Never fails.
  PulseAudioSink();
  ~PulseAudioSink() override;

  PulseAudioSink(const PulseAudioSink&) = delete;
  PulseAudioSink& operator=(const PulseAudioSink&) = delete;

  // Opens the playback stream if needed. Throws SpeechError "Cannot initialize
  // the audio device (<server's reason>)" when there is no server or device,
  // and when the server does not answer within kAnswerWithin.
  void Begin(int sampleRate) override;
  // Blocks while the server's buffer is full. Throws SpeechError "Cannot play
  // on the audio device (...)", also when the server takes no sound for
  // kAnswerWithin.
  void Write(std::span<const std::int16_t> samples) override;
  // Blocks until the server has played everything. Throws SpeechError as
  // Write does.
  void Drain() override;
  // Drops what the server holds for the stream, so that it falls silent
  // within the stream's short latency, and ends a Begin, Write or Drain that
  // waits for the server; see AudioSink. Never waits for the server itself.
  void Abort() override;
  void ClearAbort() override { aborted_ = false; }

 private:
  class Connection;
  // Drops the connection after a failure so the next utterance reconnects.
  [[noreturn]] void Fail(const char* what, const std::string& reason);
  void Publish(std::shared_ptr<Connection> connection);

  // Replaced on the writing thread only; Abort takes its own reference under
  // the mutex, so that a connection it reaches outlives its call.
  std::shared_ptr<Connection> connection_;
  std::mutex connectionMutex_;
  std::atomic<bool> aborted_{false};
  int sampleRate_ = 0;
};

}  // namespace tarnwell
