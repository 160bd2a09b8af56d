/*
 * Runs the pronunciation table over one sentence as a chain of rewrites.
 */
#include "reading/pronunciation_pass.h"

#include "reading/text_primitives.h"

namespace tarnwell {

std::string ApplyPronunciationRules(std::string_view text, std::int32_t& chapter,
                                    const PronunciationTable& table,
                                    std::vector<std::size_t>* firedRows) {
  std::string working(text);
  for (std::size_t index = 0; index < table.size(); ++index) {
    const PronunciationRule& rule = table[index];
    // Each guard is tested against the text as earlier rows left it, so one row's replacements can
    // enable or block a later row.
    if (!rule.GuardHolds(working)) continue;
    for (std::size_t i = 0; i < rule.PairCount(); ++i) {
      working = ReplaceAll(working, rule.pairs[i].pattern, rule.pairs[i].replacement);
    }
    // When several heading rows fire, the last one's number is kept.
    if (rule.chapter != 0) chapter = rule.chapter;
    if (firedRows != nullptr) firedRows->push_back(index);
  }
  return working;
}

}  // namespace tarnwell
