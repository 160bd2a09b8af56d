/*
 * Builds the status line's plain-text sentence from StatusFacts. StatusText collects its parts in
 * a fixed order (pause, chapter place and chapter time left, book time left, sleep timer) and
 * joins them with a middle-dot separator. ShownChapterTitle tidies the entry's title and
 * DurationText words each time. A title that only names the same chapter number, in arabic or
 * roman digits, gives way to the plain "Chapter n of m". The text is handled as UTF-8 bytes, and
 * characters are counted by their lead bytes.
 */
#include "app/status_text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwell {
namespace {

constexpr char kSeparator[] = " \u00b7 ";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool StartsCharacter(char c) {
  // True for any byte that is not a UTF-8 continuation byte (10xxxxxx), so counting these bytes
  // counts code points.
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int RomanDigit(char c) {
  switch (Lower(c)) {
    case 'i':
      return 1;
    case 'v':
      return 5;
    case 'x':
      return 10;
    case 'l':
      return 50;
    case 'c':
      return 100;
    case 'd':
      return 500;
    case 'm':
      return 1000;
    default:
      return 0;
  }
}

// The number written in arabic or roman digits; nullopt for anything else.
std::optional<long> NumberIn(std::string_view digits) {
  // Nine digits at most keeps std::stol within a 32-bit long (999999999 at most); an empty tail
  // after "chapter " is refused here too.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::stol(std::string(digits));
  }
  long value = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int digit = RomanDigit(digits[i]);
    if (digit == 0) return std::nullopt;
    const int next = i + 1 < digits.size() ? RomanDigit(digits[i + 1]) : 0;
    // A digit smaller than the one after it is subtracted: "XIV" gives 10 - 1 + 5 = 14, "xl" gives
    // -10 + 50 = 40.
    value += digit < next ? -digit : digit;
  }
  return value;
}

// "CHAPTER XI" or "Chapter 11" at the eleventh chapter says no more than
// "Chapter 11 of 42" does.
bool NamesChapter(std::string_view title, int chapter) {
  constexpr std::string_view kWord = "chapter ";
  if (title.size() <= kWord.size()) return false;
  for (std::size_t i = 0; i < kWord.size(); ++i) {
    if (Lower(title[i]) != kWord[i]) return false;
  }
  // "Chapter 11" and "chapter xi" both give 11; a nullopt never equals the chapter, so other words
  // after "chapter " keep the title.
  return NumberIn(title.substr(kWord.size())) == chapter;
}

}  // namespace

std::string ShownChapterTitle(std::string_view title) {
  std::string shown;
  bool blankBefore = false;
  for (const char c : title) {
    if (IsBlank(c)) {
      blankBefore = !shown.empty();
      continue;
    }
    if (std::exchange(blankBefore, false)) shown += ' ';
    shown += c;
  }
  // "Chapter 5. Breakfast." reads on into the line's next part; an ellipsis
  // the book ends it with stays.
  if (shown.size() >= 1 && shown.back() == '.' && !(shown.size() >= 2 && shown.end()[-2] == '.')) {
    shown.pop_back();
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  }
  std::size_t characters = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (!StartsCharacter(shown[i])) continue;
    // At the lead byte of the 49th character, the string is cut just before it, so 48 characters
    // stay, then "…"; a blank left at the cut is trimmed first.
    if (characters++ == kShownTitleLength) {
      shown.resize(i);
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
      return shown + "\u2026";
    }
  }
  return shown;
}

std::string DurationText(double seconds) {
  // Rounds to the nearest minute first: 29 s gives 0 and reads "under a minute", 89 s gives "1
  // min", 9060 s gives 151 min, "2 h 31 min".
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
    const std::string count = std::to_string(facts.chapterCount);
    const std::string title = ShownChapterTitle(facts.chapterTitle);
    // Chapter 0 is the part before the first chapter, so no title is shown for it.
    if (facts.chapter == 0) {
      parts.push_back("Before chapter 1 of " + count);
    } else if (title.empty() || NamesChapter(title, facts.chapter)) {
      parts.push_back("Chapter " + std::to_string(facts.chapter) + " of " + count);
    } else {
      parts.push_back(title + kSeparator + std::to_string(facts.chapter) + " of " + count);
    }
    if (facts.chapterSecondsLeft) {
      parts.push_back(DurationText(*facts.chapterSecondsLeft) + " left in the chapter");
    }
  }
  if (facts.bookSecondsLeft) parts.push_back(DurationText(*facts.bookSecondsLeft) + " left");
  // A sleep at the chapter's end is shown in place of a minutes timer when both are set.
  if (facts.sleepAtChapterEnd) {
    parts.emplace_back("sleeps at the chapter's end");
  } else if (facts.sleepSecondsLeft) {
    parts.push_back("sleeps in " + DurationText(*facts.sleepSecondsLeft));
  }
  std::string text;
  // The separator goes only between parts; with no parts the result is empty.
  for (const std::string& part : parts) text += (text.empty() ? "" : kSeparator) + part;
  return text;
}

}  // namespace tarnwell
