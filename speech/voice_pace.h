// How fast each built-in voice speaks at the listener's 1.0x: a narrator's
// pace, the same for every voice, whatever pace its engine calls normal.
#pragma once

#include <string_view>

namespace tarnwell {

// The pace of a built-in voice at 1.0x, in percent of its engine's own normal
// rate (eSpeak NG's 175 words a minute, Flite's voice durations as built).
// An eSpeak NG voice is looked up by its voice file, so "en-us+f3" speaks at
// the pace of "en-us"; the empty id is the reader's own eSpeak NG voice. A
// voice not in the table keeps its engine's normal rate (100). Never fails.
int NormalPacePercent(std::string_view voiceId);

// Words a minute a voice speaks at 1.0x, the reader's pauses and the silence
// elements left out: what an estimate of a reading's time takes for its words
// (see reading_time.h). The empty id is the book's own voice, Flite's rms; a
// voice not in the table (a desktop voice) takes the reader's own voice's
// until the reading has corrected it. Never fails.
double VoiceWordsPerMinute(std::string_view voiceId);

// The rate an engine is asked for: the listener's rate (a multiple of the
// voice's normal pace, in percent) times the voice's pace, in percent of the
// engine's own normal rate.
constexpr double EngineRatePercent(int listenerRatePercent, int pacePercent) {
  return static_cast<double>(listenerRatePercent) * pacePercent / 100.0;
}

}  // namespace tarnwell
