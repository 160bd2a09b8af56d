/*
 * Counts a rule's used slots and tests its guard against a text.
 */
#include "reading/pronunciation_rule.h"

#include "reading/text_primitives.h"

namespace tarnwell {

// Counting stops at the first empty slot, so a filled slot after an empty one is never counted.
std::size_t PronunciationRule::GuardCount() const {
  std::size_t count = 0;
  while (count < guards.size() && !guards[count].empty()) ++count;
  return count;
}

std::size_t PronunciationRule::PairCount() const {
  std::size_t count = 0;
  while (count < pairs.size() && !pairs[count].pattern.empty()) ++count;
  return count;
}

bool PronunciationRule::GuardHolds(std::string_view text) const {
  switch (kind) {
    case GuardKind::kContains:
      // Only guards[0] is consulted for this kind.
      return ContainsText(guards[0], text);
    case GuardKind::kContainsAnyOf:
      for (std::size_t i = 0; i < GuardCount(); ++i) {
        if (ContainsText(guards[i], text)) return true;
      }
      return false;
    case GuardKind::kContainsButNot:
      // The first guard must occur and the second must not.
      return ContainsText(guards[0], text) && !ContainsText(guards[1], text);
  }
  return false;
}

}  // namespace tarnwell
