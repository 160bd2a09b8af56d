// A book's own phonemes (IPA or X-SAMPA, as an EPUB's lexicons and ssml:ph
// write them) in eSpeak NG's English phoneme names. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {

// The alphabets a book may write its phonemes in that the reader knows.
enum class PhonemeAlphabet { kIpa, kXSampa };

// The alphabet a book names ("ipa", "x-sampa", in any case); nullopt for
// any other.
std::optional<PhonemeAlphabet> PhonemeAlphabetNamed(std::string_view name);

// IPA for X-SAMPA, symbol by symbol; nullopt when a symbol is not one the
// reader knows.
std::optional<std::u32string> XSampaToIpa(std::string_view xSampa);

// eSpeak NG's English phoneme names for UTF-8 phonemes in `alphabet`, ready
// to stand between "[[" and "]]": stress marks as "'" and ",", names joined by
// "|" (so that two names never read as a third), words by a blank. Every
// English sound of British and American transcriptions is known: the vowels
// with their long, r-coloured and reduced forms, the diphthongs, the
// consonants with the affricates (tied or not), the flap, the glottal stop and
// syllabic consonants. Syllable marks and the diacritics of narrow
// transcription that English does not tell apart (aspiration, unreleased,
// half-long ...) are passed over. Nullopt when any other symbol appears, or
// nothing is left to speak: then the word is read as written, never in part.
// The result holds only the table's own names, so what the book writes can
// never end phoneme input or become markup.
std::optional<std::string> EspeakPhonemes(std::string_view phonemes, PhonemeAlphabet alphabet);

}  // namespace tarnwell
