// The words of the status line under the text: where the reading stands and
// how long is left, as plain text.
#pragma once

#include <optional>
#include <string>

namespace tarnwell {

// A time left, rounded to whole minutes: "under a minute", "12 min",
// "2 h 31 min", "3 h". A negative time counts as none.
std::string DurationText(double seconds);

// What the status line tells.
struct StatusFacts {
  int chapter = 0;       // 1-based among the book's chapters; 0 before the first
  int chapterCount = 0;  // 0 for a book without chapters
  std::optional<double> chapterSecondsLeft;
  std::optional<double> bookSecondsLeft;
  bool paused = false;
  std::optional<double> sleepSecondsLeft;  // a sleep timer of minutes runs
  bool sleepAtChapterEnd = false;          // the reading sleeps at the chapter's end
};

// "Chapter 3 of 42 · 12 min left in the chapter · 2 h 31 min left", with
// "Paused" before it and the sleep timer after it when they are on; the
// parts not known are left out. Never fails.
std::string StatusText(const StatusFacts& facts);

}  // namespace tarnwell
