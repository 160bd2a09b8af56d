/*
 * Copies the text character by character. At each "&" whose next ";" ends a body of at most eight
 * characters, it tries that body as one of five named entities or as a numeric reference. A
 * recognised body is replaced by one character and skipped. Anything else, including a reference
 * to code point zero, is copied unchanged.
 */
#include "speech/character_entities.h"

#include <array>
#include <optional>
#include <utility>

#include "reading/code_page_1252.h"

namespace tarnwell {
namespace {

constexpr std::array<std::pair<std::string_view, char>, 5> kNamedEntities = {{
    {"lt", '<'},
    {"gt", '>'},
    {"amp", '&'},
    {"quot", '"'},
    {"apos", '\''},
}};

// Longest reference body we accept: "#x10FFFF" and the named ones fit.
constexpr std::size_t kLongestBody = 8;

// For "#x3C" the hex digits 3 and C give 3*16+12 = 60. Checking the bound after each digit keeps
// value from overflowing.
std::optional<char32_t> NumericReference(std::string_view body) {
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  const bool hex = body[1] == 'x' || body[1] == 'X';
  std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  char32_t value = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    if (value > 0x10FFFF) return std::nullopt;
  }
  return value;
}

// The character a reference body (between "&" and ";") stands for.
std::optional<char> Referenced(std::string_view body) {
  for (const auto& [name, character] : kNamedEntities) {
    if (body == name) return character;
  }
  const std::optional<char32_t> codePoint = NumericReference(body);
  if (!codePoint || *codePoint == 0) return std::nullopt;
  return static_cast<char>(CodePointToCp1252(*codePoint).value_or('?'));
}

}  // namespace

std::string DecodeCharacterEntities(std::string_view textCp1252) {
  std::string decoded;
  decoded.reserve(textCp1252.size());
  for (std::size_t i = 0; i < textCp1252.size(); ++i) {
    if (textCp1252[i] == '&') {
      const std::size_t semicolon = textCp1252.find(';', i + 1);
      // For "&amp;" at i = 0 the semicolon is at 4, giving a body of 3 characters.
      if (semicolon != std::string_view::npos && semicolon - i - 1 <= kLongestBody) {
        if (const auto character = Referenced(textCp1252.substr(i + 1, semicolon - i - 1))) {
          decoded.push_back(*character);
          i = semicolon;
          continue;
        }
      }
    }
    decoded.push_back(textCp1252[i]);
  }
  return decoded;
}

}  // namespace tarnwell
