// The words of the status line under the text: where the reading stands and
// how long is left, as plain text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {

// A time left, rounded to whole minutes: "under a minute", "12 min",
// "2 h 31 min", "3 h". A negative time counts as none.
std::string DurationText(double seconds);

// A contents entry's title as the status line shows it (UTF-8): blanks and
// line breaks run together, trimmed, without a closing full stop, and cut
// with "…" past kShownTitleLength characters. Never fails.
inline constexpr std::size_t kShownTitleLength = 48;
std::string ShownChapterTitle(std::string_view title);

// What the status line tells.
struct StatusFacts {
  int chapter = 0;           // 1-based among the book's chapters; 0 before the first
  int chapterCount = 0;      // 0 for a book without chapters
  std::string chapterTitle;  // its contents entry's own title (UTF-8), as the book gives it
  std::optional<double> chapterSecondsLeft;
  std::optional<double> bookSecondsLeft;
  bool paused = false;
  std::optional<double> sleepSecondsLeft;  // a sleep timer of minutes runs
  bool sleepAtChapterEnd = false;          // the reading sleeps at the chapter's end
};

// "Chapter 5. Breakfast · 3 of 42 · 12 min left in the chapter · 2 h 31 min
// left": the entry's own title and its place among the contents; "Chapter 3
// of 42" for an entry without a title or one that only numbers the same
// chapter ("CHAPTER III"). "Paused" comes before it and the sleep timer after
// it when they are on; the parts not known are left out. Never fails.
std::string StatusText(const StatusFacts& facts);

}  // namespace tarnwell
