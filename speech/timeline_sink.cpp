/*
 * Carries out TimelineSink, which sits between an engine and an AudioSink. Begin resets the
 * per-utterance state and plays any pending pause. Write cuts incoming samples into windows of
 * kWindowMs and sorts each window into sound or silence. Drain handles the last partial window and
 * the tail. Silence waits in silence_ and is passed on only when sound follows, so leading silence
 * shrinks to a faded lead-in and trailing silence to a faded tail. Begin must come first, because
 * it sets the window, lead-in and tail sizes from the sample rate.
 */
#include "speech/timeline_sink.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "speech/speech_error.h"

namespace tarnwell {
namespace {

// The long long product keeps rate times milliseconds from overflowing int, and the division
// truncates: 5 ms at 22050 Hz gives 110 samples.
std::size_t SamplesIn(int sampleRate, int milliseconds) {
  return static_cast<std::size_t>(static_cast<long long>(sampleRate) * milliseconds / 1000);
}

// Compares the mean square with kSoundLevel squared, so no square root is needed. At 16000 Hz a
// window holds 80 samples and is sound when their squares sum to more than 32·32·80 = 81920.
bool IsSound(std::span<const std::int16_t> window) {
  if (window.empty()) return false;
  double sum = 0;
  for (const std::int16_t s : window) sum += static_cast<double>(s) * s;
  const double level = TimelineSink::kSoundLevel;
  return sum > level * level * static_cast<double>(window.size());
}

// Scales the samples by a straight ramp from `from` to `to` (0 or 1), so that
// a cut never clicks.
void Fade(std::span<std::int16_t> samples, double from, double to) {
  // An empty span never enters the loop, so there is no division by a zero step count.
  const double steps = static_cast<double>(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Gains are taken at sample midpoints: fading 160 samples in runs from 1/320 up to 319/320.
    const double gain = from + (to - from) * (static_cast<double>(i) + 0.5) / steps;
    // The gain stays within 0 to 1, so the scaled value always fits back into int16.
    samples[i] = static_cast<std::int16_t>(std::lround(samples[i] * gain));
  }
}

}  // namespace

TimelineSink::TimelineSink(std::unique_ptr<AudioSink> output) : output_(std::move(output)) {
  if (!output_) throw SpeechError("The speech engine needs an audio output");
}

void TimelineSink::SetPauseBeforeNext(int milliseconds) {
  pauseMs_ = std::max(milliseconds, 0);
}

void TimelineSink::Begin(int sampleRate) {
  // Taking the pause and zeroing it in one step makes it hold for this utterance only.
  const int pauseMs = std::exchange(pauseMs_, 0);
  // At least one sample, so that Write's loop always moves on even at a rate too low for 5 ms to
  // hold a sample.
  windowSamples_ = std::max<std::size_t>(SamplesIn(sampleRate, kWindowMs), 1);
  leadInSamples_ = SamplesIn(sampleRate, kLeadInMs);
  tailSamples_ = SamplesIn(sampleRate, kTailMs);
  window_.clear();
  silence_.clear();
  heardSound_ = false;
  output_->Begin(sampleRate);
  // The pause goes straight to the output, after Begin and before any sound, and is never trimmed.
  WriteSilence(*output_, sampleRate, pauseMs);
}

void TimelineSink::Write(std::span<const std::int16_t> samples) {
  outgoing_.clear();
  while (!samples.empty()) {
    // A window left partly filled stays in window_ across calls, so the same windows form however
    // the engine divides its writes.
    const std::size_t take = std::min(samples.size(), windowSamples_ - window_.size());
    window_.insert(window_.end(), samples.begin(), samples.begin() + take);
    samples = samples.subspan(take);
    if (window_.size() == windowSamples_) {
      TakeWindow(window_);
      window_.clear();
    }
  }
  // Everything released by this call goes out in a single write to the output.
  if (!outgoing_.empty()) output_->Write(outgoing_);
}

void TimelineSink::TakeWindow(std::span<const std::int16_t> window) {
  if (!IsSound(window)) {
    silence_.insert(silence_.end(), window.begin(), window.end());
    // Before the first sound only the lead-in can still be needed.
    if (!heardSound_ && silence_.size() > leadInSamples_) {
      silence_.erase(silence_.begin(),
                     silence_.end() - static_cast<std::ptrdiff_t>(leadInSamples_));
    }
    return;
  }
  // Only the silence before the first sound is faded in; silence between two sounds is passed on
  // unchanged.
  if (!heardSound_) Fade(silence_, 0, 1);
  heardSound_ = true;
  outgoing_.insert(outgoing_.end(), silence_.begin(), silence_.end());
  outgoing_.insert(outgoing_.end(), window.begin(), window.end());
  silence_.clear();
}

void TimelineSink::Drain() {
  outgoing_.clear();
  // The leftover partial window is sorted like the others; an empty one is never sound, so it only
  // joins silence_.
  TakeWindow(window_);  // the last, shorter stretch
  window_.clear();
  // With no sound heard, nothing from the engine is passed on, and the output holds just the
  // pause.
  if (heardSound_) {
    // Keeps the start of the trailing silence, next to the sound, and drops everything beyond the
    // tail.
    silence_.resize(std::min(silence_.size(), tailSamples_));
    Fade(silence_, 1, 0);
    outgoing_.insert(outgoing_.end(), silence_.begin(), silence_.end());
  }
  silence_.clear();
  if (!outgoing_.empty()) output_->Write(outgoing_);
  output_->Drain();
}

void WriteSilence(AudioSink& sink, int sampleRate, int milliseconds) {
  // In pieces of a tenth of a second: a long pause needs no long buffer.
  const std::vector<std::int16_t> tenth(SamplesIn(sampleRate, 100), 0);
  // Writes the silence in blocks of at most one tenth of a second.
  for (std::size_t left = SamplesIn(sampleRate, milliseconds); left > 0;) {
    const std::size_t take = std::min(left, tenth.size());
    // At a rate below 10 Hz the tenth holds no samples, and without this break the loop would
    // never end.
    if (take == 0) break;
    sink.Write(std::span(tenth).first(take));
    left -= take;
  }
}

}  // namespace tarnwell
