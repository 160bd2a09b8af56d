// Keeps the last utterance's samples in memory, for tests and measurement.
#pragma once

#include <cstdint>
#include <vector>

#include "speech/audio_sink.h"

namespace tarnwell {

class MemoryAudioSink final : public AudioSink {
 public:
  // Forgets the previous utterance. Never fails.
  void Begin(int sampleRate) override;
  void Write(std::span<const std::int16_t> samples) override;
  void Drain() override {}

  // The samples of the last utterance.
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  // Its sample rate; 0 before the first utterance.
  int SampleRate() const { return sampleRate_; }

 private:
  std::vector<std::int16_t> samples_;
  int sampleRate_ = 0;
};

}  // namespace tarnwell
