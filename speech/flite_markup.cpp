#include "speech/flite_markup.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "speech/markup_structure.h"
#include "speech/respelling_lexicon.h"

namespace tarnwell {
namespace {

// Code page 1252 bytes 0x80..0xFF as ASCII; an empty entry is a blank.
// clang-format off
constexpr std::array<std::string_view, 128> kHighBytes = {
    // 0x80: euro, -, low quote, f, low double quote, ellipsis, dagger, double dagger,
    //       circumflex, per mille, S caron, left angle quote, OE, -, Z caron, -
    " euro ", "", ",", "f", "\"", "...", "", "", "^", " per mille ", "S", "'", "OE", "", "Z", "",
    // 0x90: -, quotes, bullet, en dash, em dash, tilde, trade mark, s caron,
    //       right angle quote, oe, -, z caron, Y diaeresis
    "", "'", "'", "\"", "\"", "", "-", " - ", "~", "", "s", "'", "oe", "", "z", "Y",
    // 0xA0: no-break space, inverted !, cent, pound, currency, yen, bar, section,
    //       diaeresis, copyright, feminine, left guillemet, not, soft hyphen, registered, macron
    " ", "!", " cents ", " pounds ", "", " yen ", "|", "", "", "", "a", "\"", "", "", "", "",
    // 0xB0: degree, plus-minus, 2, 3, acute, micro, pilcrow, middle dot,
    //       cedilla, 1, masculine, right guillemet, 1/4, 1/2, 3/4, inverted ?
    " degrees ", "", "2", "3", "'", "", "", "", "", "1", "o", "\"", " 1/4", " 1/2", " 3/4", "?",
    // 0xC0..0xFF: the accented letters.
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "/", "o", "u", "u", "u", "u", "y", "th", "y",
};
// clang-format on

bool HasWords(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// Collects the phrases; adjacent text of the same kind joins one stretch.
class PhraseWriter {
 public:
  void Text(std::string_view textCp1252, bool emphasised) {
    const std::string text = FliteText(textCp1252);
    if (text.empty()) return;
    std::vector<FliteWords>& words = current_.words;
    if (!words.empty() && words.back().emphasised == emphasised && !words.back().partOfSpeech) {
      words.back().text += text;
    } else {
      words.push_back({text, emphasised, std::nullopt});
    }
    hasWords_ = hasWords_ || HasWords(text);
  }

  void Word(std::string_view wordCp1252, PartOfSpeech part, bool emphasised) {
    current_.words.push_back({FliteText(wordCp1252), emphasised, part});
    hasWords_ = true;
  }

  void Pause(int milliseconds) {
    if (hasWords_) {
      current_.pauseAfterMs = milliseconds;
      phrases_.push_back(std::move(current_));
    } else if (!phrases_.empty()) {
      phrases_.back().pauseAfterMs += milliseconds;
    } else {
      phrases_.push_back(FlitePhrase{{}, milliseconds});
    }
    current_ = FlitePhrase{};
    hasWords_ = false;
  }

  std::vector<FlitePhrase> Finish() {
    if (hasWords_) phrases_.push_back(std::move(current_));
    return std::move(phrases_);
  }

 private:
  std::vector<FlitePhrase> phrases_;
  FlitePhrase current_;
  bool hasWords_ = false;
};

// Book text with each respelling replaced by the word it respelled.
void WriteText(PhraseWriter& out, const std::vector<MarkupToken>& tokens, std::size_t index,
               bool emphasised) {
  const std::string_view text = tokens[index].text;
  std::size_t written = 0;
  for (const RespellingMatch& match :
       FindRespellings(text, NeighbourCharacter(tokens, index, -1),
                       NeighbourCharacter(tokens, index, +1), RespellingReading::kWritten)) {
    out.Text(text.substr(written, match.begin - written), emphasised);
    out.Text(match.reading, emphasised);
    written = match.begin + match.length;
  }
  out.Text(text.substr(written), emphasised);
}

// A blank-separated token of a phrase: where it lies among the phrase's words.
struct PhraseToken {
  std::size_t entry = 0;  // index into FlitePhrase::words
  std::size_t begin = 0;  // within that entry's text
  std::size_t end = 0;
  std::string_view text;
  bool isWord = false;  // has a letter or digit; a lone dash or quote has none
};

std::vector<PhraseToken> TokensOf(const FlitePhrase& phrase) {
  std::vector<PhraseToken> tokens;
  for (std::size_t entry = 0; entry < phrase.words.size(); ++entry) {
    const std::string_view text = phrase.words[entry].text;
    for (std::size_t at = text.find_first_not_of(" \t"); at != std::string_view::npos;) {
      const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
      const std::string_view token = text.substr(at, end - at);
      tokens.push_back({entry, at, end, token, std::any_of(token.begin(), token.end(), [](char c) {
                          return std::isalnum(static_cast<unsigned char>(c)) != 0;
                        })});
      at = text.find_first_not_of(" \t", end);
    }
  }
  return tokens;
}

bool EndsAClause(std::string_view token) {
  while (!token.empty() && (token.back() == '"' || token.back() == '\'' || token.back() == ')')) {
    token.remove_suffix(1);
  }
  return !token.empty() &&
         (token.back() == ',' || token.back() == ';' || token.back() == ':' || token.back() == '-');
}

bool OpensAClause(std::string_view token) {
  static constexpr std::array<std::string_view, 22> kOpeners = {
      "and",      "but",   "or",     "nor",   "yet",     "so",     "which",   "who",
      "whom",     "whose", "that",   "when",  "where",   "while",  "because", "though",
      "although", "until", "unless", "since", "whereas", "whether"};
  std::string lower(token);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return std::find(kOpeners.begin(), kOpeners.end(), lower) != kOpeners.end();
}

// The phrase split right after token `last`, the blanks after it going with
// the rest.
std::vector<FlitePhrase> SplitAfter(const FlitePhrase& phrase, const PhraseToken& last) {
  FlitePhrase lead{{}, 0, true};
  FlitePhrase rest{{}, phrase.pauseAfterMs, phrase.continues};
  for (std::size_t entry = 0; entry < phrase.words.size(); ++entry) {
    const FliteWords& words = phrase.words[entry];
    if (entry < last.entry) {
      lead.words.push_back(words);
    } else if (entry > last.entry) {
      rest.words.push_back(words);
    } else {
      lead.words.push_back({words.text.substr(0, last.end), words.emphasised, words.partOfSpeech});
      if (last.end < words.text.size()) {
        rest.words.push_back({words.text.substr(last.end), words.emphasised, words.partOfSpeech});
      }
    }
  }
  return {std::move(lead), std::move(rest)};
}

// Where a phrase is cut: everything before `offset` of entry `entry` goes to
// the piece before.
struct CutPlace {
  std::size_t entry = 0;
  std::size_t offset = 0;
};

bool EndsAPhrase(std::string_view token) {
  if (EndsAClause(token)) return true;
  while (!token.empty() && (token.back() == '"' || token.back() == '\'' || token.back() == ')')) {
    token.remove_suffix(1);
  }
  return !token.empty() && (token.back() == '.' || token.back() == '!' || token.back() == '?');
}

// The places where CutIntoPieces cuts, in order, in one pass over the text:
// a line of many megabytes costs no more than its length.
std::vector<CutPlace> PieceCuts(const FlitePhrase& phrase) {
  struct Token {
    CutPlace end;
    std::size_t endAt = 0;  // in characters from the phrase's start
    bool endsAPhrase = false;
  };
  std::vector<CutPlace> cuts;
  std::vector<Token> piece;    // the tokens of the piece being gathered
  std::size_t pieceStart = 0;  // in characters from the phrase's start
  std::size_t entryStart = 0;
  const auto cutAfter = [&](std::size_t count) {
    cuts.push_back(piece[count - 1].end);
    pieceStart = piece[count - 1].endAt;
    piece.erase(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(count));
  };
  // How many of the piece's tokens make it: up to the last that ends a
  // clause or sentence in its second half, else all of them.
  const auto bestCount = [&] {
    for (std::size_t count = piece.size(); count > piece.size() / 2; --count) {
      if (piece[count - 1].endsAPhrase) return count;
    }
    return piece.size();
  };
  for (std::size_t entry = 0; entry < phrase.words.size(); ++entry) {
    const std::string_view text = phrase.words[entry].text;
    for (std::size_t at = text.find_first_not_of(" \t"); at != std::string_view::npos;) {
      const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
      for (;;) {
        if (piece.size() < kMaxPieceTokens && entryStart + end - pieceStart <= kMaxPieceChars) {
          piece.push_back({{entry, end}, entryStart + end, EndsAPhrase(text.substr(at, end - at))});
          break;
        }
        if (!piece.empty()) {
          cutAfter(bestCount());
          continue;
        }
        // Alone, the token is longer than a piece: cut it at the bound.
        const std::size_t cut = std::max(pieceStart + kMaxPieceChars, entryStart + at);
        cuts.push_back({entry, cut - entryStart});
        pieceStart = cut;
        at = cut - entryStart;
      }
      at = text.find_first_not_of(" \t", end);
    }
    entryStart += text.size();
  }
  return cuts;
}
}  // namespace

std::vector<FlitePhrase> CutLeadPhrase(const FlitePhrase& phrase) {
  const std::vector<PhraseToken> tokens = TokensOf(phrase);
  std::vector<std::size_t> words;  // indices of the tokens that are words
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].isWord) words.push_back(i);
  }
  const auto total = static_cast<int>(words.size());
  if (total < kMinWordsToCut) return {phrase};
  // Word n (counted from 1) ends the lead: the cut comes after it.
  for (const int longest : {kShortLeadWords, kMaxLeadWords}) {
    const auto leadFits = [&](int n) {
      return n >= kMinLeadWords && n <= longest && total - n >= kMinLeadWords;
    };
    for (int n = 1; n < total; ++n) {
      // A mark on the word itself or on the tokens between it and the next word.
      bool marked = false;
      for (std::size_t t = words[n - 1]; t < words[n]; ++t) {
        marked = marked || EndsAClause(tokens[t].text);
      }
      if (marked && leadFits(n)) return SplitAfter(phrase, tokens[words[n] - 1]);
    }
    for (int n = 1; n < total; ++n) {
      if (leadFits(n) && OpensAClause(tokens[words[n]].text)) {
        return SplitAfter(phrase, tokens[words[n] - 1]);
      }
    }
  }
  return {phrase};
}

std::vector<FlitePhrase> CutIntoPieces(const FlitePhrase& phrase) {
  const std::vector<CutPlace> cuts = PieceCuts(phrase);
  if (cuts.empty()) return {phrase};
  std::vector<FlitePhrase> pieces;
  pieces.reserve(cuts.size() + 1);
  CutPlace from;
  const auto takeUpTo = [&](CutPlace to) {
    FlitePhrase piece{{}, 0, true};
    for (std::size_t entry = from.entry; entry <= to.entry && entry < phrase.words.size();
         ++entry) {
      const FliteWords& words = phrase.words[entry];
      const std::size_t begin = entry == from.entry ? from.offset : 0;
      const std::size_t end = entry == to.entry ? to.offset : words.text.size();
      if (end > begin) {
        piece.words.push_back(
            {words.text.substr(begin, end - begin), words.emphasised, words.partOfSpeech});
      }
    }
    pieces.push_back(std::move(piece));
    from = to;
  };
  for (const CutPlace& cut : cuts) takeUpTo(cut);
  takeUpTo({phrase.words.size() - 1, phrase.words.back().text.size()});
  pieces.back().pauseAfterMs = phrase.pauseAfterMs;
  pieces.back().continues = phrase.continues;
  return pieces;
}

std::string FliteText(std::string_view textCp1252) {
  std::string out;
  out.reserve(textCp1252.size());
  for (const char c : textCp1252) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::string_view ascii = kHighBytes[byte - 0x80];
      out += ascii.empty() ? std::string_view(" ") : ascii;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<FlitePhrase> MapMarkupToFlitePhrases(std::string_view markupCp1252) {
  const std::vector<MarkupToken> tokens = DecodedTokens(markupCp1252);
  const std::vector<std::size_t> partner = PairTags(tokens, FindVoiceSpan(tokens));
  PhraseWriter out;
  int emphasis = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const MarkupToken& token = tokens[i];
    switch (token.kind) {
      case MarkupKind::kText:
        WriteText(out, tokens, i, emphasis > 0);
        break;
      case MarkupKind::kSilence:
        out.Pause(token.milliseconds);
        break;
      case MarkupKind::kEmphasisOpen:
        if (partner[i] == kNoToken) break;
        ++emphasis;
        if (partner[i] == i + 2 && tokens[i + 1].kind == MarkupKind::kText) {
          if (const auto word =
                  EmphasisedRespelling(tokens[i + 1].text, RespellingReading::kWritten)) {
            out.Text(*word, true);
            ++i;
          }
        }
        break;
      case MarkupKind::kEmphasisClose:
        if (partner[i] != kNoToken) --emphasis;
        break;
      case MarkupKind::kPartOfSpeechOpen:
        if (partner[i] == i + 2) {
          if (const auto hinted = HintedWordOf(token, tokens[i + 1])) {
            const std::string_view text = tokens[i + 1].text;
            out.Text(text.substr(0, text.find_first_not_of(" \t")), emphasis > 0);
            out.Word(hinted->word, hinted->part, emphasis > 0);
            out.Text(text.substr(text.find_last_not_of(" \t") + 1), emphasis > 0);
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
  return out.Finish();
}

}  // namespace tarnwell
