/*
 * Creates the WAV sink and hands it to an eSpeak NG engine. It sets each utterance's pause and
 * speaks it, then completes the file through a reference kept before ownership moved.
 */
#include "speech/speak_to_wav.h"

#include <memory>

#include "speech/espeak_engine.h"
#include "speech/wav_file_sink.h"

namespace tarnwell {

void SpeakUtterancesToWav(const std::vector<TimedUtterance>& utterances,
                          const std::filesystem::path& wavPath) {
  auto sink = std::make_unique<WavFileSink>(wavPath);
  WavFileSink& file = *sink;  // the engine owns it; we still complete it
  EspeakEngine engine(std::move(sink));
  for (const TimedUtterance& utterance : utterances) {
    engine.SetPauseBeforeNext(utterance.pauseBeforeMs);
    engine.Speak(utterance.markup, kSpeakIsXml);
  }
  file.Close();
}

}  // namespace tarnwell
