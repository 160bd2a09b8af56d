#include "tools/pipeline_options.h"

namespace tarnwell {
namespace {

// What the options ask of the engines, checked once all are read.
std::string CheckEngineOptions(const PipelineOptions& options) {
  const bool intoFileOrMemory = options.wavPath || options.phonemes;
  if (options.engine != PipelineEngine::kNone && intoFileOrMemory) {
    return "--wav and --phonemes cannot be used with --engine";
  }
  if (options.engine == PipelineEngine::kNone && !intoFileOrMemory &&
      (options.voice || options.ratePercent)) {
    return "--rate and --voice need --wav, --phonemes or --engine";
  }
  return {};
}

}  // namespace

ParsedOptions ParsePipelineOptions(const std::vector<std::string>& arguments) {
  PipelineOptions options;
  bool onlyInputsFollow = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool isOption = !onlyInputsFollow && argument.size() > 1 && argument.front() == '-';
    if (isOption && argument == "--") {
      onlyInputsFollow = true;
    } else if (isOption && argument == "--listed-only") {
      options.listedOnly = true;
    } else if (isOption && argument == "--trace") {
      options.trace = true;
    } else if (isOption && argument == "--plain") {
      options.plain = true;
    } else if (isOption && argument == "--wav") {
      if (i + 1 >= arguments.size()) return {std::nullopt, "--wav needs a file name"};
      options.wavPath = arguments[++i];
    } else if (isOption && argument == "--phonemes") {
      options.phonemes = true;
    } else if (isOption && argument == "--voices") {
      options.listVoices = true;
    } else if (isOption && argument == "--engine") {
      if (i + 1 >= arguments.size()) return {std::nullopt, "--engine needs a name"};
      const std::string& engine = arguments[++i];
      if (engine == "espeak-ng") {
        options.engine = PipelineEngine::kEspeakNg;
      } else if (engine == "speech-dispatcher") {
        options.engine = PipelineEngine::kSpeechDispatcher;
      } else {
        return {std::nullopt, "unknown engine " + engine + " (espeak-ng or speech-dispatcher)"};
      }
    } else if (isOption && argument == "--rate") {
      const auto rate = i + 1 < arguments.size() ? ParseRateFactor(arguments[i + 1]) : std::nullopt;
      if (!rate) {
        return {std::nullopt,
                "--rate needs a number from 0.5 to 3, times the voice's normal rate (1)"};
      }
      options.ratePercent = *rate;
      ++i;
    } else if (isOption && argument == "--voice") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return {std::nullopt, "--voice needs a voice name"};
      }
      options.voice = arguments[++i];
    } else if (isOption) {
      return {std::nullopt, "unknown option " + argument};
    } else if (options.input) {
      return {std::nullopt, "only one INPUT may be given"};
    } else {
      options.input = argument;
    }
  }
  if (std::string error = CheckEngineOptions(options); !error.empty()) {
    return {std::nullopt, error};
  }
  return {options, {}};
}

}  // namespace tarnwell
