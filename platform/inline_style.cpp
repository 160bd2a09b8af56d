/*
 * Decides whether a style attribute hides its element. It splits the attribute into declarations
 * at semicolons outside quotes, parses each into a lower-cased name and value with comments
 * removed, and keeps one display declaration by the !important rule before checking it for none.
 */
#include "platform/inline_style.h"

#include <optional>
#include <string>

namespace tarnwell {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text without comments, blanks at either end, and in lower case.
std::string Normalized(std::string_view text) {
  std::string result;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text.substr(pos, 2) == "/*") {
      const auto end = text.find("*/", pos + 2);
      if (end == std::string_view::npos) break;
      pos = end + 1;
      result.push_back(' ');  // a comment separates as a blank does
      continue;
    }
    result.push_back(Lower(text[pos]));
  }
  const auto first = result.find_first_not_of(" \t\r\n\f");
  if (first == std::string::npos) return {};
  const auto last = result.find_last_not_of(" \t\r\n\f");
  return result.substr(first, last - first + 1);
}

struct Declaration {
  std::string name;
  std::string value;  // without "!important"
  bool important = false;
};

std::optional<Declaration> ParseDeclaration(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  Declaration declaration{Normalized(text.substr(0, colon)), Normalized(text.substr(colon + 1))};
  if (const auto bang = declaration.value.rfind('!'); bang != std::string::npos) {
    std::string_view flag = std::string_view(declaration.value).substr(bang + 1);
    while (!flag.empty() && IsBlank(flag.front())) flag.remove_prefix(1);
    // The flag is read from the last '!', so "none ! important" is an important "none", while
    // "none !foo" drops the whole declaration.
    if (flag != "important") return std::nullopt;  // not valid CSS: ignored
    declaration.important = true;
    declaration.value = Normalized(declaration.value.substr(0, bang));
  }
  return declaration;
}

}  // namespace

bool StyleHidesElement(std::string_view style) {
  std::optional<Declaration> display;
  std::size_t start = 0;
  char quote = 0;
  // Declarations end at semicolons outside quoted strings.
  for (std::size_t pos = 0; pos <= style.size(); ++pos) {
    // A ';' is made up past the end, so the last declaration is parsed without a closing
    // semicolon, even inside an unclosed quote.
    const char c = pos < style.size() ? style[pos] : ';';
    if (quote) {
      if (c == quote) quote = 0;
      if (pos < style.size()) continue;
    } else if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (c != ';') continue;
    const auto declaration = ParseDeclaration(style.substr(start, pos - start));
    start = pos + 1;
    if (!declaration || declaration->name != "display") continue;
    // A later declaration replaces the kept one unless only the kept one is important:
    // "display:none!important; display:block" still hides.
    if (!display || declaration->important || !display->important) display = declaration;
  }
  return display && display->value == "none";
}

}  // namespace tarnwell
