// The one interface through which the reader speaks: one utterance of markup at
// a time, returning only when it has been heard.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarnwell {

// Raised when the engine cannot be had or an utterance cannot be spoken. The
// message is the engine's own description of the fault.
class SpeechError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Flag value the reader always passes: the text is markup.
inline constexpr std::uint32_t kSpeakIsXml = 8;

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;

  // Speaks one utterance of markup in code page 1252 and blocks until it has
  // been heard. Returns the stream number. Throws SpeechError on failure.
  virtual std::uint32_t Speak(std::string_view markupCp1252, std::uint32_t flags) = 0;

  // Stops the utterance being spoken, if the engine can: the Speak in
  // progress then returns early. Safe to call from any thread; engines that
  // cannot stop do nothing.
  virtual void Cancel() {}
};

}  // namespace tarnwell
