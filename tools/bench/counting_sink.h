// A sink that only counts samples, so that a benchmark measures synthesis and
// not a sound device or a file.
#pragma once

#include <cstdint>
#include <span>

#include "speech/audio_sink.h"

namespace tarnwell {

class CountingSink final : public AudioSink {
 public:
  void Begin(int sampleRate) override { sampleRate_ = sampleRate; }
  void Write(std::span<const std::int16_t> samples) override { samples_ += samples.size(); }
  void Drain() override {}
  // Seconds of audio received so far.
  double Seconds() const { return sampleRate_ ? static_cast<double>(samples_) / sampleRate_ : 0; }

 private:
  int sampleRate_ = 0;
  std::uint64_t samples_ = 0;
};

}  // namespace tarnwell
