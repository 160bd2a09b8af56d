#include "pipeline_options.h"

namespace tarnwell {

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
    } else if (isOption && argument == "--rate") {
      const auto rate = i + 1 < arguments.size() ? ParseRateFactor(arguments[i + 1]) : std::nullopt;
      if (!rate) {
        return {std::nullopt,
                "--rate needs a number from 0.5 to 3, times the voice's normal rate (1)"};
      }
      options.ratePercent = *rate;
      ++i;
    } else if (isOption && argument == "--voice") {
      if (i + 1 >= arguments.size()) return {std::nullopt, "--voice needs a voice name"};
      options.voice = arguments[++i];
    } else if (isOption) {
      return {std::nullopt, "unknown option " + argument};
    } else if (options.input) {
      return {std::nullopt, "only one INPUT may be given"};
    } else {
      options.input = argument;
    }
  }
  const bool speaks = options.wavPath || options.phonemes;
  if (!speaks && (options.voice || options.ratePercent)) {
    return {std::nullopt, "--rate and --voice need --wav or --phonemes"};
  }
  return {options, {}};
}

}  // namespace tarnwell
