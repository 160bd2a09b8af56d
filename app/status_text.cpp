#include "app/status_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnwell {
namespace {

constexpr char kSeparator[] = " \u00b7 ";

}  // namespace

std::string DurationText(double seconds) {
  const long minutes = std::lround(std::max(seconds, 0.0) / 60);
  if (minutes < 1) return "under a minute";
  if (minutes < 60) return std::to_string(minutes) + " min";
  const std::string hours = std::to_string(minutes / 60) + " h";
  return minutes % 60 == 0 ? hours : hours + " " + std::to_string(minutes % 60) + " min";
}

std::string StatusText(const StatusFacts& facts) {
  std::vector<std::string> parts;
  if (facts.paused) parts.emplace_back("Paused");
  if (facts.chapterCount > 0) {
    parts.push_back(facts.chapter == 0 ? "Before chapter 1 of " + std::to_string(facts.chapterCount)
                                       : "Chapter " + std::to_string(facts.chapter) + " of " +
                                             std::to_string(facts.chapterCount));
    if (facts.chapterSecondsLeft) {
      parts.push_back(DurationText(*facts.chapterSecondsLeft) + " left in the chapter");
    }
  }
  if (facts.bookSecondsLeft) parts.push_back(DurationText(*facts.bookSecondsLeft) + " left");
  if (facts.sleepAtChapterEnd) {
    parts.emplace_back("sleeps at the chapter's end");
  } else if (facts.sleepSecondsLeft) {
    parts.push_back("sleeps in " + DurationText(*facts.sleepSecondsLeft));
  }
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : kSeparator) + part;
  return text;
}

}  // namespace tarnwell
