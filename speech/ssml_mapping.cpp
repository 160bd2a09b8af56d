#include "ssml_mapping.h"

#include <optional>
#include <vector>

#include "character_entities.h"
#include "code_page_1252.h"
#include "homograph_lexicon.h"
#include "markup_tokens.h"
#include "voice_names.h"

namespace tarnwell {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr char32_t kZeroWidthSpace = 0x200B;

bool IsEmphasis(MarkupKind kind) {
  return kind == MarkupKind::kEmphasisOpen || kind == MarkupKind::kEmphasisClose;
}
bool IsPartOfSpeech(MarkupKind kind) {
  return kind == MarkupKind::kPartOfSpeechOpen || kind == MarkupKind::kPartOfSpeechClose;
}
bool IsOpening(MarkupKind kind) {
  return kind == MarkupKind::kEmphasisOpen || kind == MarkupKind::kPartOfSpeechOpen;
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The region enclosed by the voice element: the pipeline wraps each whole
// sentence, so the first opening tag and the last closing tag are the real
// ones and any voice tag between them came from the book.
struct VoiceSpan {
  std::size_t open = kNone;
  std::size_t close = kNone;

  bool Encloses(std::size_t index) const {
    return open != kNone && index > open && (close == kNone || index < close);
  }
};

VoiceSpan FindVoiceSpan(const std::vector<MarkupToken>& tokens) {
  VoiceSpan span;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == MarkupKind::kVoiceOpen && span.open == kNone) span.open = i;
    if (tokens[i].kind == MarkupKind::kVoiceClose && span.open != kNone) span.close = i;
  }
  return span;
}

// Pairs each opening emph or partofsp tag with the next tag of its kind when
// that is a closing one on the same side of the voice element; the output is
// then always well nested. partner[i] is the index of i's partner or kNone.
std::vector<std::size_t> PairTags(const std::vector<MarkupToken>& tokens, const VoiceSpan& voice) {
  std::vector<std::size_t> partner(tokens.size(), kNone);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!IsOpening(tokens[i].kind)) continue;
    const bool emphasis = IsEmphasis(tokens[i].kind);
    for (std::size_t j = i + 1; j < tokens.size(); ++j) {
      const MarkupKind kind = tokens[j].kind;
      if (emphasis ? !IsEmphasis(kind) : !IsPartOfSpeech(kind)) continue;
      if (!IsOpening(kind) && voice.Encloses(i) == voice.Encloses(j)) {
        partner[i] = j;
        partner[j] = i;
      }
      break;
    }
  }
  return partner;
}

// The phonemes for a hinted word with the blanks around it kept, or nullopt
// when the hint cannot be honoured and the word is read as it stands.
std::optional<std::string> PhonemesForHint(const MarkupToken& hint, const MarkupToken& word) {
  const std::optional<PartOfSpeech> part = ParsePartOfSpeech(hint.text);
  if (!part || word.kind != MarkupKind::kText) return std::nullopt;
  std::string_view text = word.text;
  std::size_t lead = 0;
  while (lead < text.size() && IsBlank(text[lead])) ++lead;
  std::size_t end = text.size();
  while (end > lead && IsBlank(text[end - 1])) --end;
  const std::optional<std::string_view> phonemes =
      HomographPhonemes(text.substr(lead, end - lead), *part);
  if (!phonemes) return std::nullopt;
  return std::string(text.substr(0, lead)) + "[[" + std::string(*phonemes) + "]]" +
         std::string(text.substr(end));
}

// How an utterance is written for the engine that will speak it.
struct MappingStyle {
  // Part-of-speech hints become eSpeak NG phoneme input; otherwise the word
  // stays as written.
  bool phonemeHints = true;
  // Silences end a piece and become its pause instead of an SSML break.
  bool splitAtSilences = false;
};

bool HasWords(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// Builds the pieces of one utterance, keeping emphasis well nested across a
// split: it is closed at the end of one piece and reopened in the next.
class PieceWriter {
 public:
  void Text(std::string_view ssml) {
    current_.ssml += ssml;
    currentHasWords_ = currentHasWords_ || HasWords(ssml);
  }
  void Tag(std::string_view ssml) { current_.ssml += ssml; }
  void OpenEmphasis() {
    Tag("<emphasis>");
    ++openEmphasis_;
  }
  void CloseEmphasis() {
    Tag("</emphasis>");
    --openEmphasis_;
  }

  // Ends the piece in hand with a pause. A pause without words before it
  // lengthens the pause before it, or stands as a wordless first piece.
  void Split(int pauseMs) {
    if (currentHasWords_) {
      for (int i = 0; i < openEmphasis_; ++i) Tag("</emphasis>");
      current_.pauseAfterMs = pauseMs;
      pieces_.push_back(std::move(current_));
    } else if (!pieces_.empty()) {
      pieces_.back().pauseAfterMs += pauseMs;
    } else {
      pieces_.push_back(SpeechPiece{"", pauseMs});
    }
    current_ = SpeechPiece{};
    currentHasWords_ = false;
    for (int i = 0; i < openEmphasis_; ++i) Tag("<emphasis>");
  }

  // The pieces; the last one only when it holds words, unless `keepLast`.
  std::vector<SpeechPiece> Finish(bool keepLast) {
    if (currentHasWords_ || keepLast) pieces_.push_back(std::move(current_));
    return std::move(pieces_);
  }

 private:
  std::vector<SpeechPiece> pieces_;
  SpeechPiece current_;
  bool currentHasWords_ = false;
  int openEmphasis_ = 0;
};

std::vector<SpeechPiece> MapTokens(const std::vector<MarkupToken>& tokens, MappingStyle style) {
  const VoiceSpan voice = FindVoiceSpan(tokens);
  const std::vector<std::size_t> partner = PairTags(tokens, voice);
  PieceWriter out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const MarkupToken& token = tokens[i];
    switch (token.kind) {
      case MarkupKind::kText:
        out.Text(EscapeBookText(DecodeCharacterEntities(token.text)));
        break;
      case MarkupKind::kSilence:
        if (style.splitAtSilences) {
          out.Split(token.milliseconds);
        } else {
          // Milliseconds: eSpeak NG 1.51 reads fractional seconds such as "0.5s" as 0.
          out.Tag("<break time=\"" + std::to_string(token.milliseconds) + "ms\"/>");
        }
        break;
      case MarkupKind::kEmphasisOpen:
        if (partner[i] != kNone) out.OpenEmphasis();
        break;
      case MarkupKind::kEmphasisClose:
        if (partner[i] != kNone) out.CloseEmphasis();
        break;
      case MarkupKind::kPartOfSpeechOpen:
        if (style.phonemeHints && partner[i] == i + 2) {
          if (auto phonemes = PhonemesForHint(token, tokens[i + 1])) {
            out.Text(*phonemes);
            i = partner[i];
          }
        }
        break;
      case MarkupKind::kPartOfSpeechClose:
      case MarkupKind::kVoiceOpen:
      case MarkupKind::kVoiceClose:
        break;
    }
  }
  return out.Finish(!style.splitAtSilences);
}

}  // namespace

std::string EscapeBookText(std::string_view textCp1252) {
  std::string out;
  out.reserve(textCp1252.size() + textCp1252.size() / 8);
  for (const char c : textCp1252) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '[':
        // "[[" switches eSpeak NG to phoneme input, even when written as
        // character references; a zero-width space after each bracket stops it.
        out += '[';
        AppendUtf8(out, kZeroWidthSpace);
        break;
      default: {
        const char32_t codePoint = Cp1252ToCodePoint(static_cast<unsigned char>(c));
        const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
        const bool lineBreak = c == '\t' || c == '\n' || c == '\r';
        AppendUtf8(out, control && !lineBreak ? U' ' : codePoint);
      }
    }
  }
  return out;
}

MappedUtterance MapMarkupToSsml(std::string_view markupCp1252) {
  const std::vector<MarkupToken> tokens = TokenizeMarkup(markupCp1252);
  MappedUtterance result;
  const VoiceSpan voice = FindVoiceSpan(tokens);
  if (voice.open != kNone) {
    if (const auto espeakVoice = EspeakVoiceForName(tokens[voice.open].text)) {
      result.voice = std::string(*espeakVoice);
    }
  }
  // Never split, so there is exactly one piece.
  result.ssml = std::move(MapTokens(tokens, MappingStyle{}).front().ssml);
  return result;
}

std::vector<SpeechPiece> MapMarkupToSpeechPieces(std::string_view markupCp1252) {
  return MapTokens(TokenizeMarkup(markupCp1252),
                   MappingStyle{.phonemeHints = false, .splitAtSilences = true});
}

}  // namespace tarnwell
