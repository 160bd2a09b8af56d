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

  // Falls silent at once: what was written and not yet heard is dropped, and
  // Write and Drain return at once, without a sound, until ClearAbort. Safe
  // to call from any thread. A sink that stores its samples keeps them.
  virtual void Abort() {}
  // Plays again after Abort. Call it on the writing thread, between utterances.
  virtual void ClearAbort() {}
};

}  // namespace tarnwell
