// Command line of tarnwell-pipeline.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "speech/listener_choices.h"

namespace tarnwell {

enum class PipelineEngine {
  kNone,              // print only
  kEspeakNg,          // the built-in voice on the sound device
  kSpeechDispatcher,  // the desktop's speech server
};

struct PipelineOptions {
  bool listedOnly = false;  // the table without the book's own rows
  bool trace = false;       // rows fired and chapter on standard error
  bool plain = false;       // print the view's plain text instead of utterances
  bool phonemes = false;    // after each utterance, the phonemes eSpeak NG spoke
  bool listVoices = false;  // print the voices --voice accepts instead
  std::optional<std::string> wavPath;
  // Who speaks each utterance as it is printed (--engine): nobody by default.
  PipelineEngine engine = PipelineEngine::kNone;
  // The listener's speed in percent, and the voice: an id or readable name of
  // a built-in voice, or MODULE[/VOICE] with --engine speech-dispatcher.
  std::optional<int> ratePercent;
  std::optional<std::string> voice;
  std::optional<std::string> input;  // standard input when absent
};

// Parses the arguments after the program name. Returns the options, or an
// error message for an unknown option, a missing or bad value, a second
// input, --rate or --voice with nothing to speak through, or --engine with
// --wav or --phonemes (which speak through eSpeak NG into a file or memory).
struct ParsedOptions {
  std::optional<PipelineOptions> options;
  std::string error;
};
ParsedOptions ParsePipelineOptions(const std::vector<std::string>& arguments);

inline constexpr const char* kPipelineUsage =
    "usage: tarnwell-pipeline [--listed-only] [--trace] [--plain] [--wav FILE] [--phonemes]\n"
    "                         [--engine espeak-ng|speech-dispatcher] [--rate X]\n"
    "                         [--voice NAME|MODULE[/VOICE]] [INPUT]\n"
    "       tarnwell-pipeline --voices";

}  // namespace tarnwell
