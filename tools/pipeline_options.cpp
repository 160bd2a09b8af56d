#include "pipeline_options.h"

#include <charconv>

namespace tarnwell {
namespace {

constexpr double kSlowestRate = 0.5;
constexpr double kFastestRate = 3.0;

std::optional<double> ParseRate(const std::string& text) {
  double rate = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!(rate >= kSlowestRate && rate <= kFastestRate)) return std::nullopt;
  return rate;
}

// The options that only the speech server takes, checked once all are read.
std::string CheckEngineOptions(const PipelineOptions& options) {
  if (options.engine != PipelineEngine::kNone && options.wavPath) {
    return "--wav and --engine cannot be used together";
  }
  if (options.engine != PipelineEngine::kSpeechDispatcher && (options.voice || options.rate)) {
    return "--voice and --rate need --engine speech-dispatcher";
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
    } else if (isOption && argument == "--voice") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return {std::nullopt, "--voice needs MODULE or MODULE/VOICE"};
      }
      options.voice = arguments[++i];
    } else if (isOption && argument == "--rate") {
      if (i + 1 >= arguments.size()) return {std::nullopt, "--rate needs a number"};
      options.rate = ParseRate(arguments[++i]);
      if (!options.rate) return {std::nullopt, "--rate needs a number from 0.5 to 3"};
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
