// Maps the reader's utterance markup to what eSpeak NG obeys: SSML plus its
// phoneme input. Pure functions; the engine does the speaking.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

struct MappedUtterance {
  // eSpeak NG voice requested by the voice element; empty keeps the engine's voice.
  std::string voice;
  // UTF-8 SSML for eSpeak NG, to be synthesised with SSML and phoneme input on.
  std::string ssml;

  friend bool operator==(const MappedUtterance&, const MappedUtterance&) = default;
};

// One stretch of speech for a speech server, and the pause to keep after it.
struct SpeechPiece {
  // UTF-8 SSML content without the <speak> root; empty for a pause alone.
  std::string ssml;
  int pauseAfterMs = 0;

  friend bool operator==(const SpeechPiece&, const SpeechPiece&) = default;
};

// Turns book text (code page 1252) into UTF-8 that eSpeak NG reads as words
// only: "<", ">" and "&" are escaped, "[" can never open phoneme input, and
// control bytes become blanks. Quotes stay: they are plain text in SSML
// content. Never fails.
std::string EscapeBookText(std::string_view textCp1252);

// A word or words of the book that the book gives phonemes for.
struct BookWordPhonemes {
  std::string written;   // as the utterance's text writes it, code page 1252
  std::string phonemes;  // eSpeak NG phoneme names (see EspeakPhonemes)
  // Which whole-word occurrence in the utterance (0 the first), or -1 for every one.
  int occurrence = -1;
};

struct SsmlOptions {
  // Every silence lasts this percentage of what the markup asks for: the
  // engine shortens pauses for a listener who speeds the voice up.
  int silencePercent = 100;
  // Spoken with their phonemes wherever they stand as whole words in the
  // utterance's book text, matched exactly; before the lexicons' respellings.
  std::span<const BookWordPhonemes> bookWords = {};
};

// Maps one utterance of markup to SSML. The voice element selects a voice
// (spanning from its first opening tag to its last closing one; voice tags
// between them are book text); silence becomes a break of the same number of
// milliseconds, scaled by `options.silencePercent`; emph becomes a prosody
// element that raises the pitch by about a quarter and speaks a little louder
// and slower; partofsp around a word of the homograph lexicon becomes that
// reading's phonemes, and so does every respelling that eSpeak NG misreads
// and every word of `options.bookWords`.
// An opening or closing tag without its partner is dropped; everything that is
// not one of these elements is book text: its character entities are decoded
// and it is escaped. Never fails.
MappedUtterance MapMarkupToSsml(std::string_view markupCp1252, const SsmlOptions& options = {});

// Maps one utterance for a speech server whose modules may ignore SSML breaks
// and phoneme input, so that every pause is kept by the caller: each silence
// element ends a piece and becomes that piece's pause (pauses in a row add
// up; one before any words gives a first piece with no SSML). Emphasis stays
// SSML emphasis, closed and reopened around a split; a part-of-speech hint
// leaves its word as written; a respelling of the lexicon becomes the word
// the row respelled ("wait id" is "waited" again); the voice element is
// dropped. Book text is decoded and escaped exactly as by MapMarkupToSsml.
// Every other piece holds spoken text (see IsSpokenText): quotes and
// punctuation left alone between a pause and the end, or before a first
// pause, make no piece. Never fails.
std::vector<SpeechPiece> MapMarkupToSpeechPieces(std::string_view markupCp1252);

}  // namespace tarnwell
