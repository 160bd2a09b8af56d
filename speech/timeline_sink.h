// Puts each utterance of an in-process engine on the reader's timeline: the
// engine's own silence at the utterance's edges is cut away, and the pause the
// reader asks for is played before its sound instead. Every engine that hands
// samples to an AudioSink speaks through one, so that the pauses between
// utterances are the reader's, whichever engine speaks.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "speech/audio_sink.h"

namespace tarnwell {

class TimelineSink final : public AudioSink {
 public:
  // A stretch of 5 ms is sound when its root mean square is above this, about
  // -60 dB of full scale: low enough to keep a soft consonant, high enough
  // that an engine's noise floor and a stray sample count as silence.
  static constexpr int kSoundLevel = 32;
  static constexpr int kWindowMs = 5;
  // Kept around the first and last sound, faded in and out: the soft start
  // of a consonant and the decay of the last one.
  static constexpr int kLeadInMs = 10;
  static constexpr int kTailMs = 30;

  // Plays into `output`. Throws SpeechError when it is null.
  explicit TimelineSink(std::unique_ptr<AudioSink> output);

  // Silence to play before the next utterance's first sound, in milliseconds
  // as heard; it holds for the next utterance only.
  void SetPauseBeforeNext(int milliseconds);

  // Begins the output and plays the pause. Throws the output's SpeechError.
  void Begin(int sampleRate) override;
  // Passes on the sound; silence before the first sound is dropped, and
  // silence after a sound is held back until more sound follows.
  void Write(std::span<const std::int16_t> samples) override;
  // Drops the silence held back after the last sound, but for the tail, and
  // drains the output.
  void Drain() override;
  // Passed on to the output.
  void Abort() override { output_->Abort(); }
  void ClearAbort() override { output_->ClearAbort(); }

 private:
  void TakeWindow(std::span<const std::int16_t> window);

  std::unique_ptr<AudioSink> output_;
  int pauseMs_ = 0;
  std::size_t windowSamples_ = 1;
  std::size_t leadInSamples_ = 0;
  std::size_t tailSamples_ = 0;
  std::vector<std::int16_t> window_;    // the stretch being gathered
  std::vector<std::int16_t> silence_;   // silence not yet passed on
  std::vector<std::int16_t> outgoing_;  // what one call passes on
  bool heardSound_ = false;
};

// Plays `milliseconds` of silence on `sink`, which must have begun at
// `sampleRate`. Throws the sink's SpeechError.
void WriteSilence(AudioSink& sink, int sampleRate, int milliseconds);

}  // namespace tarnwell
