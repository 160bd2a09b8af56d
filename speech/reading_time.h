// How long a reading takes, estimated from its text before it is spoken: its
// words at the voice's measured pace, and the reader's own pauses (see
// reading_pauses.h), both at the listener's rate; then corrected by how long
// the sentences already spoken took against their estimate.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "speech/voice_pace.h"

namespace tarnwell {

// One utterance of a whole reading, as far as its time depends on it.
struct TimedPlace {
  std::size_t position = 0;  // where its sentence starts in the view's plain text
  int words = 0;             // the words it speaks
  int pauseMs = 0;           // the pause before it, at the normal pace
  int innerSilenceMs = 0;    // its silence elements between its first and last sound

  friend bool operator==(const TimedPlace&, const TimedPlace&) = default;
};

// The utterances of a whole reading of `plainText` (see ReadViewText) with the
// full pronunciation table, in order. Never fails.
std::vector<TimedPlace> ReadingTimeline(std::string_view plainText);

// The words of an utterance of markup (code page 1252): the runs of letters,
// digits and apostrophes in its book text. Never fails.
int SpokenWords(std::string_view markupCp1252);

// What a stretch of a reading holds.
struct ReadingAmount {
  double words = 0;
  double silenceMs = 0;  // at the normal pace

  friend bool operator==(const ReadingAmount&, const ReadingAmount&) = default;
};

// The utterances of `timeline` whose sentence starts in [from, to).
ReadingAmount AmountBetween(const std::vector<TimedPlace>& timeline, std::size_t from,
                            std::size_t to);

// Seconds `amount` takes at `ratePercent` (50..300) in a voice that speaks
// `wordsPerMinute` at the normal rate, times `correction` (see
// PaceCorrection): the words and every pause take 1/rate of their time.
double EstimatedSeconds(const ReadingAmount& amount, double wordsPerMinute, int ratePercent,
                        double correction = 1.0);

// What the reading has learnt of the voice: how long the sentences spoken
// took against their estimate. The first minute of speech is not learnt
// from: there the sound's start-up and a few long words weigh too much. After
// it the measured pace is trusted more the more has been heard, so that the
// estimate moves towards it by small steps, never jumping. Bounded so that odd
// sentences cannot throw the estimate far.
class PaceCorrection {
 public:
  static constexpr double kLeast = 0.5;
  static constexpr double kMost = 2.0;
  // Estimated seconds heard before sentences are learnt from, and seconds
  // learnt from at which the measured pace counts half.
  static constexpr double kEnoughSeconds = 60;
  static constexpr double kHalfTrustSeconds = 300;

  // One sentence: its estimate and how long it took, in seconds. A sentence
  // cut short tells nothing and is not given.
  void Spoken(double estimatedSeconds, double measuredSeconds);
  // The factor to apply to estimates; 1 until enough has been heard.
  double Factor() const;
  // Forgets what was learnt (a new voice or rate).
  void Reset() { *this = PaceCorrection(); }

 private:
  double warmUp_ = 0;  // estimated seconds heard before learning starts
  double estimated_ = 0;
  double measured_ = 0;
};

}  // namespace tarnwell
