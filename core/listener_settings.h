// The listener's settings in the settings file, for the window and every tool:
// the one place that knows their sections and keys. [Speech] holds the speed
// and voice, beside the window's [Metrics] and [Bookmarks].
#pragma once

#include <span>
#include <string>

#include "platform/ini_file.h"
#include "speech/listener_choices.h"

namespace tarnwell {

// [Speech] as saved: Voice as written, and Rate (ParseRateSetting: a missing,
// hand-spoilt or out-of-range value gives the normal rate). Never fails.
struct SavedSpeech {
  std::string voice;
  int ratePercent = kNormalRatePercent;
};
SavedSpeech ReadSavedSpeech(const IniFile& settings);

// [Speech] Voice (an id of `offered`, else the book's own voice) and Rate.
// Never fails.
ListenerChoices ReadListenerChoices(const IniFile& settings, std::span<const VoiceOption> offered);

// The [Speech] Voice when it names one of the desktop's voices (a system
// voice id), else "".
std::string ReadSavedSystemVoice(const IniFile& settings);

// Queues both keys, Voice and then Rate.
void WriteListenerChoices(IniUpdate& settings, const ListenerChoices& choices);

}  // namespace tarnwell
