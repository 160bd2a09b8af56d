// Command line of tarnwell-pipeline.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
  std::optional<std::string> wavPath;
  // Who speaks each utterance as it is printed (--engine): nobody by default.
  PipelineEngine engine = PipelineEngine::kNone;
  std::optional<std::string> voice;  // --voice MODULE[/VOICE], speech-dispatcher only
  std::optional<double> rate;        // --rate X, a factor of the normal pace
  std::optional<std::string> input;  // standard input when absent
};

// Parses the arguments after the program name. Returns the options, or an
// error message for an unknown option, a missing or bad value, a second
// input, --voice or --rate without --engine speech-dispatcher, or --wav with
// --engine.
struct ParsedOptions {
  std::optional<PipelineOptions> options;
  std::string error;
};
ParsedOptions ParsePipelineOptions(const std::vector<std::string>& arguments);

inline constexpr const char* kPipelineUsage =
    "usage: tarnwell-pipeline [--listed-only] [--trace] [--plain] [--wav FILE]\n"
    "                         [--engine espeak-ng|speech-dispatcher [--voice MODULE[/VOICE]]\n"
    "                          [--rate X]] [INPUT]";

}  // namespace tarnwell
