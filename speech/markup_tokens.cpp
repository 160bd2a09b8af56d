/*
 * Splits utterance markup into book text and the reader's elements by visiting each "<".
 * ParseRawTag checks the tag's syntax, and ClassifyTag decides whether it is a voice, silence,
 * emph or partofsp element. A "<" that fails either step is passed over by one byte and stays
 * inside the surrounding text, which AppendText merges into the previous text token.
 */
#include "speech/markup_tokens.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "speech/ascii_case.h"

namespace tarnwell {
namespace {

// One tag as written, before we decide whether it is one of ours.
struct RawTag {
  bool closing = false;
  bool selfClosing = false;
  std::string name;                                             // lower case
  std::vector<std::pair<std::string, std::string>> attributes;  // names lower case
  // Bytes from the "<" through the final ">", used by TokenizeMarkup to step past the tag.
  std::size_t length = 0;
};

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsNameChar(char c) {
  const char lower = LowerAscii(c);
  // Letters are compared after LowerAscii, together with digits, "_", "-" and ":", so "x-y:z"
  // reads as one name.
  return (lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == ':';
}

// Parses "<name attr="value" ...>" at `start`. A quoted value may not contain
// "<", so a broken tag never swallows the text and tags after it.
std::optional<RawTag> ParseRawTag(std::string_view text, std::size_t start) {
  RawTag tag;
  std::size_t pos = start + 1;
  // at yields '\0' beyond the end, so every comparison below simply fails there instead of
  // indexing past the text.
  auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  auto skipSpace = [&] {
    while (IsSpace(at(pos))) ++pos;
  };
  auto readName = [&] {
    const std::size_t begin = pos;
    while (IsNameChar(at(pos))) ++pos;
    return ToLowerAscii(text.substr(begin, pos - begin));
  };

  if (at(pos) == '/') {
    tag.closing = true;
    ++pos;
  }
  tag.name = readName();
  // A "<" followed by a non-name character, as in "< b" or "<>", is not a tag.
  if (tag.name.empty()) return std::nullopt;
  while (true) {
    const std::size_t beforeSpace = pos;
    skipSpace();
    if (at(pos) == '/' && at(pos + 1) == '>') {
      tag.selfClosing = true;
      pos += 2;
      break;
    }
    if (at(pos) == '>') {
      ++pos;
      break;
    }
    // This rejects an attribute glued to the name or to the previous value, as in `<voice
    // required="a"optional="b">`.
    if (pos == beforeSpace) return std::nullopt;  // attributes need a blank before them
    std::string attribute = readName();
    if (attribute.empty()) return std::nullopt;
    skipSpace();
    if (at(pos) != '=') return std::nullopt;
    ++pos;
    skipSpace();
    const char quote = at(pos);
    if (quote != '"' && quote != '\'') return std::nullopt;
    const std::size_t valueBegin = ++pos;
    while (pos < text.size() && text[pos] != quote && text[pos] != '<') ++pos;
    if (at(pos) != quote) return std::nullopt;
    tag.attributes.emplace_back(std::move(attribute),
                                std::string(text.substr(valueBegin, pos - valueBegin)));
    ++pos;
  }
  // Closing tags carry neither attributes nor "/>", so "</emph x='1'>" stays text.
  if (tag.closing && (tag.selfClosing || !tag.attributes.empty())) return std::nullopt;
  tag.length = pos - start;
  return tag;
}

const std::string* FindAttribute(const RawTag& tag, std::string_view name) {
  for (const auto& [key, value] : tag.attributes) {
    if (key == name) return &value;
  }
  return nullptr;
}

// The Name part of a voice attribute such as "Name=Microsoft Sam;Gender=Male".
std::string VoiceNameFrom(std::string_view attributeValue) {
  // Each ";"-separated part is checked. Its key, trimmed and in any case, must equal "name", and
  // the value is returned untrimmed from the first "=". For example, "Gender=Male; NAME =Sam"
  // gives "Sam". A value with no Name part gives the empty string.
  while (!attributeValue.empty()) {
    const std::size_t end = attributeValue.find(';');
    std::string_view part = attributeValue.substr(0, end);
    const std::size_t equals = part.find('=');
    if (equals != std::string_view::npos) {
      std::string_view key = part.substr(0, equals);
      while (!key.empty() && IsSpace(key.front())) key.remove_prefix(1);
      while (!key.empty() && IsSpace(key.back())) key.remove_suffix(1);
      if (ToLowerAscii(key) == "name") return std::string(part.substr(equals + 1));
    }
    if (end == std::string_view::npos) break;
    attributeValue.remove_prefix(end + 1);
  }
  return {};
}

std::optional<int> ParseMilliseconds(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // The clamp at every digit keeps value at or below 10000 before the next multiply, so it
    // cannot overflow: "99999999999" gives 10000. Signs, blanks and an empty value give nullopt.
    value = std::min(kMaxSilenceMilliseconds, value * 10 + (c - '0'));
  }
  return value;
}

// Decides whether a parsed tag is one of the reader's elements.
std::optional<MarkupToken> ClassifyTag(const RawTag& tag) {
  if (tag.name == "voice") {
    // A self-closing voice tag is left as text.
    if (tag.selfClosing) return std::nullopt;
    if (tag.closing) return MarkupToken{MarkupKind::kVoiceClose, "", 0};
    const std::string* request = FindAttribute(tag, "required");
    // REQUIRED is preferred; OPTIONAL is read only when REQUIRED is absent.
    if (request == nullptr) request = FindAttribute(tag, "optional");
    return MarkupToken{MarkupKind::kVoiceOpen, request ? VoiceNameFrom(*request) : "", 0};
  }
  if (tag.name == "silence") {
    const std::string* msec = FindAttribute(tag, "msec");
    // A silence tag is accepted with or without "/>", but a closing one or one lacking msec is
    // text.
    if (tag.closing || msec == nullptr) return std::nullopt;
    const std::optional<int> milliseconds = ParseMilliseconds(*msec);
    if (!milliseconds) return std::nullopt;
    return MarkupToken{MarkupKind::kSilence, "", *milliseconds};
  }
  if (tag.name == "emph") {
    // An emph tag with any attribute is text.
    if (tag.selfClosing || !tag.attributes.empty()) return std::nullopt;
    return MarkupToken{tag.closing ? MarkupKind::kEmphasisClose : MarkupKind::kEmphasisOpen, "", 0};
  }
  if (tag.name == "partofsp") {
    if (tag.selfClosing) return std::nullopt;
    if (tag.closing) return MarkupToken{MarkupKind::kPartOfSpeechClose, "", 0};
    const std::string* part = FindAttribute(tag, "part");
    if (part == nullptr) return std::nullopt;
    // The part is lowercased here, so later lookups see "noun" for "NOUN".
    return MarkupToken{MarkupKind::kPartOfSpeechOpen, ToLowerAscii(*part), 0};
  }
  return std::nullopt;
}

void AppendText(std::vector<MarkupToken>& tokens, std::string_view text) {
  if (text.empty()) return;
  // A new token is started only after a tag; text following text extends the last token.
  if (tokens.empty() || tokens.back().kind != MarkupKind::kText) {
    tokens.push_back(MarkupToken{MarkupKind::kText, "", 0});
  }
  tokens.back().text.append(text);
}

}  // namespace

std::vector<MarkupToken> TokenizeMarkup(std::string_view markup) {
  std::vector<MarkupToken> tokens;
  std::size_t textBegin = 0;
  std::size_t pos = 0;
  while ((pos = markup.find('<', pos)) != std::string_view::npos) {
    const std::optional<RawTag> raw = ParseRawTag(markup, pos);
    std::optional<MarkupToken> element = raw ? ClassifyTag(*raw) : std::nullopt;
    // The rejected "<" is skipped by one byte. Its bytes stay between textBegin and the next
    // recognised tag, so they end up in the text.
    if (!element) {
      ++pos;
      continue;
    }
    // This is the text between the previous recognised tag and this one.
    AppendText(tokens, markup.substr(textBegin, pos - textBegin));
    tokens.push_back(std::move(*element));
    pos += raw->length;
    textBegin = pos;
  }
  // Whatever follows the last recognised tag, or the whole input when none was found.
  AppendText(tokens, markup.substr(textBegin));
  return tokens;
}

}  // namespace tarnwell
