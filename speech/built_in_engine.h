// Which built-in engine speaks a voice: the one place that turns a built-in
// voice's id or name into an engine.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "speech/audio_sink.h"
#include "speech/speech_engine.h"

namespace tarnwell {

// The engine whose voice `voiceNameOrId` is (an id or readable name, ASCII
// case ignored): Flite for a Flite voice, else eSpeak NG, which also speaks
// for an empty or unknown name. The voice itself is not chosen here; the
// caller applies the listener's choices. Speech goes to `sink`. Throws
// SpeechError when the engine cannot be loaded.
std::unique_ptr<SpeechEngine> MakeBuiltInEngine(std::string_view voiceNameOrId,
                                                std::unique_ptr<AudioSink> sink);

// Every built-in voice, by id and readable name: eSpeak NG's English voices,
// then Flite's. Loads eSpeak NG to list its voices, so no eSpeak NG engine
// may exist meanwhile. Throws SpeechError when eSpeak NG cannot be loaded.
std::vector<VoiceOption> BuiltInVoiceOptions();

// True when `voiceNameOrId` names a Flite voice.
bool IsFliteVoice(std::string_view voiceNameOrId);

}  // namespace tarnwell
