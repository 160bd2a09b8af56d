#include "speech_choice.h"

#include "espeak_engine.h"

namespace tarnwell {

void ApplySpeechChoice(EspeakEngine& /*engine*/, const SpeechChoice& /*choice*/) {
  // The engine speaks with the reader's voice mapping at the normal rate; the
  // calls that set another voice and rate belong here once the engine has them.
}

}  // namespace tarnwell
