// The listener's speed and voice in the settings file: a section of their own,
// [Speech], beside the window's [Metrics] and [Bookmarks].
#pragma once

#include <span>

#include "ini_file.h"
#include "listener_choices.h"

namespace tarnwell {

inline constexpr char kSpeechSection[] = "Speech";

// [Speech] Voice (an id of `offered`) and Rate (percent). A missing,
// hand-spoilt or out-of-range value gives its default. Never fails.
ListenerChoices ReadListenerChoices(const IniFile& settings, std::span<const VoiceOption> offered);

// Queues both keys, Voice and then Rate.
void WriteListenerChoices(IniUpdate& settings, const ListenerChoices& choices);

}  // namespace tarnwell
