// Command line of tarnwell-pipeline.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "listener_choices.h"

namespace tarnwell {

struct PipelineOptions {
  bool listedOnly = false;  // the table without the book's own rows
  bool trace = false;       // rows fired and chapter on standard error
  bool plain = false;       // print the view's plain text instead of utterances
  bool phonemes = false;    // after each utterance, the phonemes eSpeak NG spoke
  bool listVoices = false;  // print the voices --voice accepts instead
  std::optional<std::string> wavPath;
  std::optional<int> ratePercent;    // for --wav and --phonemes
  std::optional<std::string> voice;  // id or readable name, for --wav and --phonemes
  std::optional<std::string> input;  // standard input when absent
};

// Parses the arguments after the program name. Returns the options, or an
// error message for an unknown option, a missing value, a second input, a
// rate that is not a number from 0.5 to 3, or --rate or --voice without
// --wav or --phonemes.
struct ParsedOptions {
  std::optional<PipelineOptions> options;
  std::string error;
};
ParsedOptions ParsePipelineOptions(const std::vector<std::string>& arguments);

inline constexpr const char* kPipelineUsage =
    "usage: tarnwell-pipeline [--listed-only] [--trace] [--plain] [--wav FILE] [--phonemes]\n"
    "                         [--rate X] [--voice NAME] [INPUT]\n"
    "       tarnwell-pipeline --voices";

}  // namespace tarnwell
