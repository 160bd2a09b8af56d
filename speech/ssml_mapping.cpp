#include "ssml_mapping.h"

#include <optional>
#include <vector>

#include "character_entities.h"
#include "code_page_1252.h"
#include "homograph_lexicon.h"
#include "markup_tokens.h"
#include "respelling_lexicon.h"
#include "spoken_text.h"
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

// The hinted word's phonemes, or nullopt when the hint cannot be honoured and
// the word is read as it stands. Blanks around the word are not part of it.
std::optional<std::string_view> PhonemesForHint(const MarkupToken& hint, const MarkupToken& word) {
  const std::optional<PartOfSpeech> part = ParsePartOfSpeech(hint.text);
  if (!part || word.kind != MarkupKind::kText) return std::nullopt;
  std::string_view text = word.text;
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return HomographPhonemes(text, *part);
}

// eSpeak NG 1.51 gives phoneme input no emphasis; this makes it as much louder
// and slower as eSpeak NG's own emphasis makes a word.
constexpr std::string_view kEmphasisedPhonemesOpen = R"(<prosody volume="+30%" rate="-10%">)";
constexpr std::string_view kEmphasisedPhonemesClose = "</prosody>";

// The book character next to text token `index` on the side `step` (-1 or +1),
// across emphasis tags, which may stand inside a word; '\0' when another
// element or the end of the utterance lies between.
char NeighbourCharacter(const std::vector<MarkupToken>& tokens, std::size_t index, int step) {
  for (std::size_t i = index + step; i < tokens.size(); i += step) {
    const MarkupToken& token = tokens[i];
    if (token.kind == MarkupKind::kText) {
      if (token.text.empty()) return '\0';
      return step < 0 ? token.text.back() : token.text.front();
    }
    if (!IsEmphasis(token.kind)) return '\0';
  }
  return '\0';
}

// The markup's tokens with the character entities of its text decoded, so
// that everything after sees the book's own characters.
std::vector<MarkupToken> DecodedTokens(std::string_view markupCp1252) {
  std::vector<MarkupToken> tokens = TokenizeMarkup(markupCp1252);
  for (MarkupToken& token : tokens) {
    if (token.kind == MarkupKind::kText) token.text = DecodeCharacterEntities(token.text);
  }
  return tokens;
}

int ScaledMilliseconds(int milliseconds, int percent) {
  return static_cast<int>((static_cast<long long>(milliseconds) * percent + 50) / 100);
}

// How an utterance is written for the engine that will speak it.
struct MappingStyle {
  // Part-of-speech hints and the lexicon's respellings become eSpeak NG
  // phoneme input; otherwise every word stays as written.
  bool phonemes = true;
  // Silences end a piece and become its pause instead of an SSML break.
  bool splitAtSilences = false;
  // Every SSML break lasts this percentage of what the markup asks for.
  int silencePercent = 100;
};

// Builds the pieces of one utterance (a single piece unless it is split at
// its silences). Emphasis stays well nested across a split: it is closed at
// the end of one piece and reopened in the next. A phoneme block always has a
// blank (or a tag) on each side: eSpeak NG 1.51 drops a block that directly
// follows a quote or a bracket, and reads a tag that directly follows "]]" as
// words.
class PieceWriter {
 public:
  void BookText(std::string_view textCp1252) {
    Append(EscapeBookText(textCp1252));
    // A piece of quotes and punctuation alone says nothing: no message is
    // sent for it, and a pause after it counts as the utterance's last.
    currentHasWords_ = currentHasWords_ || IsSpokenText(textCp1252);
  }
  void Tag(std::string_view ssml) { Append(ssml); }
  void OpenEmphasis() {
    Tag("<emphasis>");
    ++openEmphasis_;
  }
  void CloseEmphasis() {
    Tag("</emphasis>");
    --openEmphasis_;
  }
  bool Emphasised() const { return openEmphasis_ > 0; }

  void Phonemes(std::string_view phonemes) {
    // eSpeak NG 1.51 gives phoneme input no emphasis; this makes it as much
    // louder and slower as eSpeak NG's own emphasis makes a word.
    if (Emphasised()) Append(R"(<prosody volume="+30%" rate="-10%">)");
    std::string& out = current_.ssml;
    if (!out.empty() && out.back() != ' ' && out.back() != '>') out += ' ';
    out += "[[";
    out += phonemes;
    out += "]]";
    blankOwed_ = true;
    currentHasWords_ = true;
    if (Emphasised()) Append("</prosody>");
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
    blankOwed_ = false;
    for (int i = 0; i < openEmphasis_; ++i) Tag("<emphasis>");
  }

  // The pieces; the last one only when it holds words, unless `keepLast`.
  std::vector<SpeechPiece> Finish(bool keepLast) {
    if (currentHasWords_ || keepLast) pieces_.push_back(std::move(current_));
    return std::move(pieces_);
  }

 private:
  void Append(std::string_view text) {
    if (text.empty()) return;
    if (blankOwed_ && text.front() != ' ') current_.ssml += ' ';
    blankOwed_ = false;
    current_.ssml += text;
  }

  std::vector<SpeechPiece> pieces_;
  SpeechPiece current_;
  bool currentHasWords_ = false;
  bool blankOwed_ = false;
  int openEmphasis_ = 0;
};

// Book text, with each respelling of the lexicon replaced by its phonemes
// when the style speaks phonemes.
void WriteText(PieceWriter& out, const std::vector<MarkupToken>& tokens, std::size_t index,
               const MappingStyle& style) {
  const std::string_view text = tokens[index].text;
  if (!style.phonemes) {
    out.BookText(text);
    return;
  }
  std::size_t written = 0;
  for (const RespellingMatch& match : FindRespellings(text, NeighbourCharacter(tokens, index, -1),
                                                      NeighbourCharacter(tokens, index, +1))) {
    out.BookText(text.substr(written, match.begin - written));
    out.Phonemes(match.phonemes);
    written = match.begin + match.length;
  }
  out.BookText(text.substr(written));
}

std::vector<SpeechPiece> MapTokens(const std::vector<MarkupToken>& tokens,
                                   const MappingStyle& style) {
  const VoiceSpan voice = FindVoiceSpan(tokens);
  const std::vector<std::size_t> partner = PairTags(tokens, voice);
  PieceWriter out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const MarkupToken& token = tokens[i];
    switch (token.kind) {
      case MarkupKind::kText:
        WriteText(out, tokens, i, style);
        break;
      case MarkupKind::kSilence:
        if (style.splitAtSilences) {
          out.Split(token.milliseconds);
        } else {
          // Milliseconds: eSpeak NG 1.51 reads fractional seconds such as "0.5s" as 0.
          out.Tag("<break time=\"" +
                  std::to_string(ScaledMilliseconds(token.milliseconds, style.silencePercent)) +
                  "ms\"/>");
        }
        break;
      case MarkupKind::kEmphasisOpen:
        if (partner[i] == kNone) break;
        out.OpenEmphasis();
        if (style.phonemes && partner[i] == i + 2 && tokens[i + 1].kind == MarkupKind::kText) {
          if (const auto phonemes = EmphasisedRespelling(tokens[i + 1].text)) {
            out.Phonemes(*phonemes);
            ++i;
          }
        }
        break;
      case MarkupKind::kEmphasisClose:
        if (partner[i] != kNone) out.CloseEmphasis();
        break;
      case MarkupKind::kPartOfSpeechOpen:
        if (style.phonemes && partner[i] == i + 2) {
          if (const auto phonemes = PhonemesForHint(token, tokens[i + 1])) {
            const std::string_view word = tokens[i + 1].text;
            const std::size_t lead = word.find_first_not_of(" \t");
            out.BookText(word.substr(0, lead));
            out.Phonemes(*phonemes);
            out.BookText(word.substr(word.find_last_not_of(" \t") + 1));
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

MappedUtterance MapMarkupToSsml(std::string_view markupCp1252, const SsmlOptions& options) {
  const std::vector<MarkupToken> tokens = DecodedTokens(markupCp1252);
  MappedUtterance result;
  const VoiceSpan voice = FindVoiceSpan(tokens);
  if (voice.open != kNone) {
    if (const auto espeakVoice = EspeakVoiceForName(tokens[voice.open].text)) {
      result.voice = std::string(*espeakVoice);
    }
  }
  // Never split, so there is exactly one piece.
  result.ssml = std::move(
      MapTokens(tokens, MappingStyle{.silencePercent = options.silencePercent}).front().ssml);
  return result;
}

std::vector<SpeechPiece> MapMarkupToSpeechPieces(std::string_view markupCp1252) {
  return MapTokens(DecodedTokens(markupCp1252),
                   MappingStyle{.phonemes = false, .splitAtSilences = true});
}

}  // namespace tarnwell
