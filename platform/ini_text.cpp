#include "platform/ini_text.h"

#include <algorithm>
#include <vector>

#include "reading/text_primitives.h"

namespace tarnwell {
namespace {

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end) its
// line break (empty on a last line without one).
struct Line {
  std::size_t begin;
  std::size_t contentEnd;
  std::size_t end;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto breakAt = text.find_first_of("\r\n", begin);
    if (breakAt == std::string_view::npos) {
      lines.push_back({begin, text.size(), text.size()});
      break;
    }
    std::size_t end = breakAt + 1;
    if (text[breakAt] == '\r' && end < text.size() && text[end] == '\n') ++end;
    lines.push_back({begin, breakAt, end});
    begin = end;
  }
  return lines;
}

char FoldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldAscii(x) == FoldAscii(y);
         });
}

// The trimmed name of a "[name]" line, or nullopt for any other line.
std::optional<std::string> SectionName(std::string_view content) {
  const std::string trimmed = Trim(content);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  const auto close = trimmed.find(']');
  return Trim(std::string_view(trimmed).substr(
      1, close == std::string::npos ? std::string::npos : close - 1));
}

struct KeyLine {
  std::string key;
  std::string value;
};

// A key line inside a section: "key=value", or a bare "key" with an empty
// value. Blank lines and ";" comments are not key lines.
std::optional<KeyLine> ParseKeyLine(std::string_view content) {
  const std::string trimmed = Trim(content);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  const auto equals = trimmed.find('=');
  if (equals == std::string::npos) return KeyLine{trimmed, {}};
  const std::string_view view(trimmed);
  return KeyLine{Trim(view.substr(0, equals)), Trim(view.substr(equals + 1))};
}

std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// Where a section and a key stand in the file's lines.
struct Location {
  std::optional<std::size_t> sectionLine;
  std::optional<std::size_t> keyLine;
  std::size_t lastNonBlankLine = 0;  // of the section, its header included
  std::optional<KeyLine> parsedKey;
};

Location Locate(std::string_view text, const std::vector<Line>& lines, std::string_view section,
                std::string_view key) {
  const std::string wantedSection = Trim(section);
  const std::string wantedKey = Trim(key);
  Location where;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto content = text.substr(lines[i].begin, lines[i].contentEnd - lines[i].begin);
    if (const auto name = SectionName(content)) {
      if (where.sectionLine) break;  // the first matching section has ended
      if (SameName(*name, wantedSection)) {
        where.sectionLine = i;
        where.lastNonBlankLine = i;
      }
      continue;
    }
    if (!where.sectionLine) continue;
    if (!Trim(content).empty()) where.lastNonBlankLine = i;
    auto parsed = ParseKeyLine(content);
    if (parsed && !where.keyLine && SameName(parsed->key, wantedKey)) {
      where.keyLine = i;
      where.parsedKey = std::move(parsed);
    }
  }
  return where;
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view iniText, std::string_view section,
                                        std::string_view key) {
  const auto lines = SplitLines(iniText);
  auto where = Locate(iniText, lines, section, key);
  if (!where.parsedKey) return std::nullopt;
  return Unquote(where.parsedKey->value);
}

std::string SetIniValue(std::string_view iniText, std::string_view section, std::string_view key,
                        std::string_view value) {
  const auto lines = SplitLines(iniText);
  const auto where = Locate(iniText, lines, section, key);
  const std::string keyName = where.parsedKey ? where.parsedKey->key : Trim(key);
  const std::string keyText = keyName + "=" + std::string(value) + "\r\n";

  std::string result;
  result.reserve(iniText.size() + keyText.size() + section.size() + 4);
  if (where.keyLine) {
    const Line& line = lines[*where.keyLine];
    result.append(iniText.substr(0, line.begin));
    result.append(keyText);
    result.append(iniText.substr(line.end));
    return result;
  }
  // The new line goes after `before`; a last line without a break gets one.
  auto insertAfter = [&](const Line& before, std::string_view newText) {
    result.append(iniText.substr(0, before.end));
    if (before.contentEnd == before.end) result.append("\r\n");
    result.append(newText);
    result.append(iniText.substr(before.end));
  };
  if (where.sectionLine) {
    insertAfter(lines[where.lastNonBlankLine], keyText);
  } else if (lines.empty()) {
    result.append("[" + Trim(section) + "]\r\n" + keyText);
  } else {
    insertAfter(lines.back(), "[" + Trim(section) + "]\r\n" + keyText);
  }
  return result;
}

}  // namespace tarnwell
