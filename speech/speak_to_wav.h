// Speaks a series of utterances into a WAV file instead of the sound device.
#pragma once

#include <filesystem>
#include <vector>

#include "speech/reading_pauses.h"

namespace tarnwell {

// Speaks every utterance of markup (code page 1252), in order and each after
// its pause, through the eSpeak NG engine into one 16-bit PCM mono WAV file.
// Throws SpeechError when the engine cannot be had, an utterance fails or the
// file cannot be written.
void SpeakUtterancesToWav(const std::vector<TimedUtterance>& utterances,
                          const std::filesystem::path& wavPath);

}  // namespace tarnwell
