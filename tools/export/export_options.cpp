#include "tools/export/export_options.h"

#include <charconv>
#include <cmath>

#include "speech/listener_choices.h"

namespace tarnwell {
namespace {

std::optional<int> WholeNumberIn(const std::string& text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

ParsedExportOptions ParseExportOptions(const std::vector<std::string>& arguments) {
  ExportOptions options;
  bool onlyBookFollows = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool isOption = !onlyBookFollows && argument.size() > 1 && argument.front() == '-';
    // The value after an option that takes one.
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    if (isOption && argument == "--") {
      onlyBookFollows = true;
    } else if (isOption && argument == "--split") {
      options.split = true;
    } else if (isOption && argument == "--voices") {
      options.listVoices = true;
    } else if (isOption && argument == "--progress") {
      options.progress = true;
    } else if (isOption && argument == "--force") {
      options.force = true;
    } else if (isOption && argument == "--jobs") {
      const auto text = value();
      const auto jobs = text ? WholeNumberIn(*text, 1, 256) : std::nullopt;
      if (!jobs) return {std::nullopt, "--jobs needs a number of worker processes from 1 to 256"};
      options.jobs = *jobs;
    } else if (isOption && argument == "--bitrate") {
      const auto text = value();
      const auto kbps = text ? WholeNumberIn(*text, 12, 64) : std::nullopt;
      if (!kbps) return {std::nullopt, "--bitrate needs kilobits per second from 12 to 64"};
      options.bitrateKbps = *kbps;
    } else if (isOption && argument == "--voice") {
      const auto text = value();
      if (!text || text->empty()) return {std::nullopt, "--voice needs a voice name"};
      options.voice = *text;
    } else if (isOption && argument == "--rate") {
      const auto text = value();
      const auto percent = text ? ParseRateFactor(*text) : std::nullopt;
      if (!percent) return {std::nullopt, "--rate needs a factor from 0.5 to 3, such as 1.5"};
      options.ratePercent = *percent;
    } else if (isOption && argument == "-o") {
      const auto text = value();
      if (!text || text->empty()) return {std::nullopt, "-o needs a path"};
      options.output = *text;
    } else if (isOption) {
      return {std::nullopt, "unknown option " + argument};
    } else if (options.book) {
      return {std::nullopt, "only one BOOK may be given"};
    } else {
      options.book = argument;
    }
  }
  return {options, {}};
}

}  // namespace tarnwell
