// The line tarnwell-pipeline --phonemes prints after each utterance line.
#pragma once

#include <string>
#include <string_view>

namespace tarnwell {

// The line --phonemes prints after an utterance's line, from eSpeak NG's
// phoneme trace (one line per clause): a tab, which no utterance line begins
// with, then the phonemes, words separated by a blank and clauses by " | ".
std::string PhonemeLine(std::string_view trace);

}  // namespace tarnwell
