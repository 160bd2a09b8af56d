// Maps the reader's utterance markup to what the Flite engine speaks: phrases
// of words between the silences, each stretch of words marked as emphasised
// or as one word read as a part of speech. Pure functions; the engine builds
// Flite's utterances from them.
#pragma once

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

// Book text in code page 1252 as Flite reads it best: plain ASCII. Curly
// quotes, dashes and the ellipsis become their ASCII forms, accented letters
// their base letters, and every control byte and other character a blank.
// Never fails.
std::string FliteText(std::string_view textCp1252);

}  // namespace tarnwell
