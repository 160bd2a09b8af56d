#include "speech/voice_pace.h"

#include <array>

#include "speech/flite_engine.h"
#include "speech/voice_names.h"

namespace tarnwell {
namespace {

struct VoicePace {
  std::string_view voice;  // an eSpeak NG voice file's name, or a Flite voice's id
  int percent;
  double wordsPerMinute;  // at that pace, pauses left out (the "speech only" column)
};

// Measured with speech/bench/built_in_voices on chapter 1 (795 words) at 1.0x,
// the reader's pauses between utterances included: each voice's pace is set so
// that the chapter comes out at about 168 words a minute, the middle of a
// narrator's 160 to 175. At their engines' own normal rate the voices spoke it
// at 185 to 198 words a minute (eSpeak NG's voices, kal16), 178 to 186 (slt,
// awb) and 160 (rms). The benchmark prints each voice's words a minute and
// the pace that would give 168, so the table can be measured again. eSpeak NG
// speaks no slower than 80 words a minute, so its voices' slowest rates (0.5x
// to about 0.52x) all speak at that. The words a minute beside each pace are
// the benchmark's "speech only" column: the words the estimate of a reading's
// time counts, over the chapter's length less the reader's pauses.
constexpr std::array<VoicePace, 12> kPaces = {{
    // clang-format off
    {"en-us", 89, 200},
    {"en-us-nyc", 88, 202},
    {"en-029", 88, 200},
    {"en", 87, 199},
    {"en-gb-x-gbclan", 88, 200},
    {"en-gb-x-rp", 87, 200},
    {"en-gb-scotland", 85, 201},
    {"en-gb-x-gbcwmd", 87, 199},
    {"flite:slt", 91, 201},
    {"flite:rms", 105, 201},
    {"flite:awb", 92, 200},
    {"flite:kal16", 82, 200},
    // clang-format on
}};

const VoicePace* PaceOf(std::string_view voiceId) {
  if (voiceId.empty()) voiceId = kDefaultEspeakVoice;
  if (!voiceId.starts_with(kFliteVoicePrefix)) voiceId = voiceId.substr(0, voiceId.find('+'));
  for (const VoicePace& pace : kPaces) {
    if (pace.voice == voiceId) return &pace;
  }
  return nullptr;
}

}  // namespace

int NormalPacePercent(std::string_view voiceId) {
  const VoicePace* pace = PaceOf(voiceId);
  return pace != nullptr ? pace->percent : 100;
}

double VoiceWordsPerMinute(std::string_view voiceId) {
  const VoicePace* pace = PaceOf(voiceId);
  return pace != nullptr && !voiceId.empty() ? pace->wordsPerMinute
                                             : PaceOf(kDefaultFliteVoice)->wordsPerMinute;
}

}  // namespace tarnwell
