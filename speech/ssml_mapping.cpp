#include "speech/ssml_mapping.h"

#include <optional>
#include <vector>

#include "reading/code_page_1252.h"
#include "reading/text_primitives.h"
#include "speech/homograph_lexicon.h"
#include "speech/markup_structure.h"
#include "speech/respelling_lexicon.h"
#include "speech/spoken_text.h"
#include "speech/voice_names.h"

namespace tarnwell {
namespace {

constexpr char32_t kZeroWidthSpace = 0x200B;

// The hinted word's phonemes, or nullopt when the hint cannot be honoured and
// the word is read as it stands.
std::optional<std::string_view> PhonemesForHint(const MarkupToken& hint,
                                                const MarkupToken& content) {
  const std::optional<HintedWord> hinted = HintedWordOf(hint, content);
  if (!hinted) return std::nullopt;
  return HomographPhonemes(hinted->word, hinted->part);
}

struct BookWordMatch {
  std::size_t begin = 0;
  std::size_t length = 0;
  std::string_view phonemes;
};

// The book words in `text` that stand as whole words there, left to right and
// not overlapping, the longest where several start at one place; one meant
// for a single occurrence only at that occurrence. `counts` carries the
// occurrences seen from one text token of the utterance to the next.
std::vector<BookWordMatch> FindBookWords(std::string_view text, char before, char after,
                                         std::span<const BookWordPhonemes> words,
                                         std::vector<int>& counts) {
  std::vector<BookWordMatch> matches;
  if (words.empty()) return matches;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char previous = pos == 0 ? before : text[pos - 1];
    const BookWordPhonemes* best = nullptr;
    if (!IsWordCharacter(previous)) {
      for (std::size_t k = 0; k < words.size(); ++k) {
        const BookWordPhonemes& word = words[k];
        if (word.written.empty() || !text.substr(pos).starts_with(word.written)) continue;
        const std::size_t end = pos + word.written.size();
        if (IsWordCharacter(end < text.size() ? text[end] : after)) continue;
        const int occurrence = counts[k]++;
        if (word.occurrence >= 0 && word.occurrence != occurrence) continue;
        if (best == nullptr || word.written.size() > best->written.size()) best = &word;
      }
    }
    if (best == nullptr) {
      ++pos;
      continue;
    }
    matches.push_back({pos, best->written.size(), best->phonemes});
    pos += best->written.size();
  }
  return matches;
}

int ScaledMilliseconds(int milliseconds, int percent) {
  return static_cast<int>((static_cast<long long>(milliseconds) * percent + 50) / 100);
}

// eSpeak NG's own emphasis lowers the pitch a little and is no louder, which
// sounds like the opposite; this raises the pitch by about a quarter (eSpeak
// NG's pitch percent moves the voice's base, so +45 % is heard as +25 %), and
// speaks a little louder and slower.
constexpr std::string_view kEspeakEmphasisOpen =
    R"(<prosody pitch="+45%" volume="+30%" rate="-10%">)";
constexpr std::string_view kEspeakEmphasisClose = "</prosody>";

// How an utterance is written for the engine that will speak it.
struct MappingStyle {
  // Part-of-speech hints and the lexicon's respellings become eSpeak NG
  // phoneme input, and emphasis its raised prosody. Otherwise a hinted word
  // stays as written, a respelling becomes the word it respelled, and
  // emphasis is SSML emphasis.
  bool phonemes = true;
  // Silences end a piece and become its pause instead of an SSML break.
  bool splitAtSilences = false;
  // Every SSML break lasts this percentage of what the markup asks for.
  int silencePercent = 100;
  // Only with phonemes.
  std::span<const BookWordPhonemes> bookWords = {};
};

// Builds the pieces of one utterance (a single piece unless it is split at
// its silences). Emphasis stays well nested across a split: it is closed at
// the end of one piece and reopened in the next. A phoneme block always has a
// blank (or a tag) on each side: eSpeak NG 1.51 drops a block that directly
// follows a quote or a bracket, and reads a tag that directly follows "]]" as
// words.
class PieceWriter {
 public:
  explicit PieceWriter(bool espeakEmphasis)
      : emphasisOpen_(espeakEmphasis ? kEspeakEmphasisOpen : "<emphasis>"),
        emphasisClose_(espeakEmphasis ? kEspeakEmphasisClose : "</emphasis>") {}

  void BookText(std::string_view textCp1252) {
    Append(EscapeBookText(textCp1252));
    // A piece of quotes and punctuation alone says nothing: no message is
    // sent for it, and a pause after it counts as the utterance's last.
    currentHasWords_ = currentHasWords_ || IsSpokenText(textCp1252);
  }
  void Tag(std::string_view ssml) { Append(ssml); }
  void OpenEmphasis() {
    Tag(emphasisOpen_);
    ++openEmphasis_;
  }
  void CloseEmphasis() {
    Tag(emphasisClose_);
    --openEmphasis_;
  }

  void Phonemes(std::string_view phonemes) {
    std::string& out = current_.ssml;
    if (!out.empty() && out.back() != ' ' && out.back() != '>') out += ' ';
    out += "[[";
    out += phonemes;
    out += "]]";
    blankOwed_ = true;
    currentHasWords_ = true;
  }

  // Ends the piece in hand with a pause. A pause without words before it
  // lengthens the pause before it, or stands as a wordless first piece.
  void Split(int pauseMs) {
    if (currentHasWords_) {
      for (int i = 0; i < openEmphasis_; ++i) Tag(emphasisClose_);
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
    for (int i = 0; i < openEmphasis_; ++i) Tag(emphasisOpen_);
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
  std::string_view emphasisOpen_;
  std::string_view emphasisClose_;
};

RespellingReading ReadingFor(const MappingStyle& style) {
  return style.phonemes ? RespellingReading::kPhonemes : RespellingReading::kWritten;
}

// Book text, with each respelling of the lexicon replaced by its phonemes
// when the style speaks phonemes, else by the word it respelled.
void WriteRespelledText(PieceWriter& out, std::string_view text, char before, char after,
                        const MappingStyle& style) {
  std::size_t written = 0;
  for (const RespellingMatch& match : FindRespellings(text, before, after, ReadingFor(style))) {
    out.BookText(text.substr(written, match.begin - written));
    if (style.phonemes) {
      out.Phonemes(match.reading);
    } else {
      out.BookText(match.reading);
    }
    written = match.begin + match.length;
  }
  out.BookText(text.substr(written));
}

// How many whole-word occurrences of each book word the utterance has shown so far.
using BookWordCounts = std::vector<int>;

// Book text, with the book's own words spoken with their phonemes and the
// rest respelled as the lexicon says.
void WriteText(PieceWriter& out, const std::vector<MarkupToken>& tokens, std::size_t index,
               const MappingStyle& style, BookWordCounts& counts) {
  const std::string_view text = tokens[index].text;
  const char before = NeighbourCharacter(tokens, index, -1);
  const char after = NeighbourCharacter(tokens, index, +1);
  std::size_t written = 0;
  for (const BookWordMatch& match : FindBookWords(text, before, after, style.bookWords, counts)) {
    WriteRespelledText(out, text.substr(written, match.begin - written),
                       written == 0 ? before : text[written - 1], text[match.begin], style);
    out.Phonemes(match.phonemes);
    written = match.begin + match.length;
  }
  WriteRespelledText(out, text.substr(written), written == 0 ? before : text[written - 1], after,
                     style);
}

std::vector<SpeechPiece> MapTokens(const std::vector<MarkupToken>& tokens,
                                   const MappingStyle& style) {
  const VoiceSpan voice = FindVoiceSpan(tokens);
  const std::vector<std::size_t> partner = PairTags(tokens, voice);
  PieceWriter out(style.phonemes);
  BookWordCounts bookWordCounts(style.bookWords.size(), 0);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const MarkupToken& token = tokens[i];
    switch (token.kind) {
      case MarkupKind::kText:
        WriteText(out, tokens, i, style, bookWordCounts);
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
        if (partner[i] == kNoToken) break;
        out.OpenEmphasis();
        if (partner[i] == i + 2 && tokens[i + 1].kind == MarkupKind::kText) {
          if (const auto reading = EmphasisedRespelling(tokens[i + 1].text, ReadingFor(style))) {
            if (style.phonemes) {
              out.Phonemes(*reading);
            } else {
              out.BookText(*reading);
            }
            ++i;
          }
        }
        break;
      case MarkupKind::kEmphasisClose:
        if (partner[i] != kNoToken) out.CloseEmphasis();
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
  if (voice.open != kNoToken) {
    if (const auto espeakVoice = EspeakVoiceForName(tokens[voice.open].text)) {
      result.voice = std::string(*espeakVoice);
    }
  }
  // Never split, so there is exactly one piece.
  result.ssml = std::move(MapTokens(tokens, MappingStyle{.silencePercent = options.silencePercent,
                                                         .bookWords = options.bookWords})
                              .front()
                              .ssml);
  return result;
}

std::vector<SpeechPiece> MapMarkupToSpeechPieces(std::string_view markupCp1252) {
  return MapTokens(DecodedTokens(markupCp1252),
                   MappingStyle{.phonemes = false, .splitAtSilences = true});
}

}  // namespace tarnwell
