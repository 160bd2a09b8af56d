/*
 * Writes and reads the export tool's progress lines. FormatProgressLine builds either form of line
 * with one-decimal seconds and percent. ParseProgressLine takes the fields back with TakeValue in
 * their fixed order and converts them with Number and Whole, rejecting any line that strays from
 * that shape.
 */
#include "core/progress_line.h"

#include <charconv>
#include <cstdio>

namespace tarnwell {
namespace {

std::string Seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Takes "key=" and the value up to the next blank off the front of `rest`.
std::optional<std::string_view> TakeValue(std::string_view& rest, std::string_view key) {
  // The key must be followed at once by '='. For the key "percent", "percentage=1" fails because
  // rest[7] is 'a'.
  if (!rest.starts_with(key) || rest.size() <= key.size() || rest[key.size()] != '=') {
    return std::nullopt;
  }
  rest.remove_prefix(key.size() + 1);
  const auto blank = rest.find(' ');
  const std::string_view value = rest.substr(0, blank);
  // Without a blank, the value runs to the end and `rest` is left empty.
  rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
  return value;
}

std::optional<double> Number(std::optional<std::string_view> text) {
  double value = 0;
  if (!text || text->empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text must convert: "12.5s" stops at 's' and gives nullopt.
  if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
  return value;
}

std::optional<int> Whole(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatProgressLine(const ProgressLine& line) {
  if (line.kind == ProgressLine::Kind::kWritten) return "written path=" + line.text;
  char percent[16];
  std::snprintf(percent, sizeof percent, "%.1f", line.percent);
  return std::string("progress percent=") + percent + " elapsed=" + Seconds(line.elapsedSeconds) +
         " left=" + (line.leftSeconds ? Seconds(*line.leftSeconds) : "-") +
         " chapter=" + std::to_string(line.chapter) + "/" + std::to_string(line.chapterCount) +
         " name=" + line.text;
}

std::optional<ProgressLine> ParseProgressLine(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  ProgressLine line;
  if (text.starts_with("written path=")) {
    line.kind = ProgressLine::Kind::kWritten;
    // 13 is the length of "written path="; an empty path makes the line unknown.
    line.text = text.substr(13);
    return line.text.empty() ? std::nullopt : std::optional(line);
  }
  if (!text.starts_with("progress ")) return std::nullopt;
  std::string_view rest = text.substr(9);
  const auto percent = Number(TakeValue(rest, "percent"));
  const auto elapsed = Number(TakeValue(rest, "elapsed"));
  const auto left = TakeValue(rest, "left");
  const auto chapter = TakeValue(rest, "chapter");
  // Fields are taken in the order they are written. A missing or reordered field, or anything left
  // before "name=", rejects the line.
  if (!percent || !elapsed || !left || !chapter || !rest.starts_with("name=")) return std::nullopt;
  const auto slash = chapter->find('/');
  // For "3/43" the slash sits at 1, which gives 3 and 43; with no slash the count is nullopt and
  // the line fails.
  const auto number = Whole(chapter->substr(0, slash));
  const auto count =
      slash == std::string_view::npos ? std::nullopt : Whole(chapter->substr(slash + 1));
  if (!number || !count) return std::nullopt;
  // "-" leaves leftSeconds empty; any other value must parse as a number.
  if (*left != "-") {
    line.leftSeconds = Number(left);
    if (!line.leftSeconds) return std::nullopt;
  }
  line.percent = *percent;
  line.elapsedSeconds = *elapsed;
  line.chapter = *number;
  line.chapterCount = *count;
  // The name runs to the end of the line, so it may hold blanks or be empty.
  line.text = rest.substr(5);
  return line;
}

}  // namespace tarnwell
