// Where synthesised speech goes: the sound device, a WAV file or memory.
#pragma once

#include <cstdint>
#include <span>

namespace tarnwell {

// Receives one utterance at a time as 16-bit mono samples.
class AudioSink {
 public:
  virtual ~AudioSink() = default;

  // Starts an utterance at `sampleRate` samples per second. Throws SpeechError
  // when the output cannot be opened.
  virtual void Begin(int sampleRate) = 0;

  // Queues samples; may block while the output catches up. Throws SpeechError.
  virtual void Write(std::span<const std::int16_t> samples) = 0;

  // Returns once everything written has been heard (or stored). Throws SpeechError.
  virtual void Drain() = 0;
};

}  // namespace tarnwell
