// Maps the reader's utterance markup to what the Flite engine speaks: phrases
// of words between the silences, each stretch of words marked as emphasised
// or as one word read as a part of speech. Pure functions; the engine builds
// Flite's utterances from them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/homograph_lexicon.h"

namespace tarnwell {

// A stretch of words spoken alike.
struct FliteWords {
  // Plain ASCII as Flite's tokenizer reads it (see FliteText); never markup.
  std::string text;
  bool emphasised = false;
  // Set when the text is one word to be read as this part of speech.
  std::optional<PartOfSpeech> partOfSpeech;

  friend bool operator==(const FliteWords&, const FliteWords&) = default;
};

// The words up to a silence element, and the pause that follows them.
struct FlitePhrase {
  std::vector<FliteWords> words;  // empty for a pause before any words
  int pauseAfterMs = 0;
  // Set when the next phrase goes on from this one without a pause: the
  // phrase was cut (see CutLeadPhrase), not ended by a silence element.
  bool continues = false;

  friend bool operator==(const FlitePhrase&, const FlitePhrase&) = default;
};

// Maps one utterance of markup (code page 1252). Each silence element ends a
// phrase and becomes its pause (pauses in a row add up; one before any words
// gives a first phrase without words); a last phrase is kept only when it has
// words. emph marks its words as emphasised; partofsp around one word gives
// that word its part of speech; a respelling of the respelling lexicon becomes
// the word it respelled; the voice element is dropped (the listener's voice
// speaks). An opening or closing tag without its partner is dropped, and
// everything else is book text, its character entities decoded. Never fails.
std::vector<FlitePhrase> MapMarkupToFlitePhrases(std::string_view markupCp1252);

// Where a long phrase is cut so that its first words can be heard while Flite
// makes the rest (its voices make a whole phrase's parameters before the first
// sample, so the time to the first sound grows with the phrase): after a
// clause mark (",", ";", ":" or a dash), else before a word that opens a
// clause ("and", "which", "when" ...), where a speaker may pause too. The lead
// has at least kMinLeadWords words; a place within kShortLeadWords is taken
// first, then one within kMaxLeadWords. A phrase of fewer than kMinWordsToCut
// words, or one without such a place, or one whose rest would be shorter than
// kMinLeadWords, stays whole. Returns one phrase, or two where the first
// `continues` and the second keeps the pause after. Never fails.
inline constexpr int kMinLeadWords = 3;
inline constexpr int kShortLeadWords = 8;
inline constexpr int kMaxLeadWords = 12;
inline constexpr int kMinWordsToCut = 8;
std::vector<FlitePhrase> CutLeadPhrase(const FlitePhrase& phrase);

// Flite makes a whole phrase before its first sample, its memory and time
// growing with the phrase (a sentence of 20 KB without punctuation took a
// gigabyte), so a phrase longer than kMaxPieceTokens blank-separated tokens
// or kMaxPieceChars characters is spoken in pieces within both bounds. Each
// piece ends after the last token that ends a clause or a sentence in its
// second half, else after the last token that fits; a word is never cut, but
// a run without blanks longer than kMaxPieceChars, which no reader would call
// a word, is cut at that length. Every piece but the last `continues`; the
// last keeps the pause after. A phrase within the bounds (every phrase of an
// ordinary book) is returned whole. Never fails.
inline constexpr std::size_t kMaxPieceTokens = 80;
inline constexpr std::size_t kMaxPieceChars = 640;
std::vector<FlitePhrase> CutIntoPieces(const FlitePhrase& phrase);

// Book text in code page 1252 as Flite reads it best: plain ASCII. Curly
// quotes, dashes and the ellipsis become their ASCII forms, accented letters
// their base letters, and every control byte and other character a blank.
// Never fails.
std::string FliteText(std::string_view textCp1252);

}  // namespace tarnwell
