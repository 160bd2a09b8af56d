/*
 * Collects each utterance's samples in memory: Begin clears them and records the rate, and Write
 * appends.
 */
#include "speech/memory_audio_sink.h"

namespace tarnwell {

void MemoryAudioSink::Begin(int sampleRate) {
  samples_.clear();
  sampleRate_ = sampleRate;
}

void MemoryAudioSink::Write(std::span<const std::int16_t> samples) {
  samples_.insert(samples_.end(), samples.begin(), samples.end());
}

}  // namespace tarnwell
