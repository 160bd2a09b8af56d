// The listener's speed and voice in the settings file: a section of their own,
// [Speech], beside the window's [Metrics] and [Bookmarks].
#pragma once

#include <span>
#include <string>

#include "platform/ini_file.h"
#include "speech/listener_choices.h"

namespace tarnwell {

// [Speech] Voice (an id of `offered`) and Rate (percent). A missing,
// hand-spoilt or out-of-range value gives its default. Never fails.
ListenerChoices ReadListenerChoices(const IniFile& settings, std::span<const VoiceOption> offered);

// The [Speech] Voice when it names one of the desktop's voices (a system
// voice id), else "".
std::string ReadSavedSystemVoice(const IniFile& settings);

// Queues both keys, Voice and then Rate.
void WriteListenerChoices(IniUpdate& settings, const ListenerChoices& choices);

}  // namespace tarnwell
