#include "audio_book_plan.h"

#include <utility>

#include "pronunciation_table.h"
#include "view_reading.h"

namespace tarnwell {

AudioBookPlan PlanAudioBook(std::string_view viewText) {
  AudioBookPlan plan;
  ReadingPauses pauses;
  plan.endsOnClosingWords =
      ReadViewText(viewText, FullPronunciationTable(), [&](const Utterance& utterance) {
        int pauseBeforeMs = pauses.Before(utterance.boundary, utterance.markup);
        if (plan.chapters.empty() || plan.chapters.back().number != utterance.chapter) {
          if (!plan.chapters.empty()) {
            plan.chapters.back().pauseAfterMs = std::exchange(pauseBeforeMs, 0);
          }
          plan.chapters.push_back({.number = utterance.chapter,
                                   .name = ChapterName(utterance.chapter),
                                   .utterances = {},
                                   .doneWeight = {}});
        }
        PlannedChapter& chapter = plan.chapters.back();
        chapter.doneWeight.push_back(chapter.Weight() + utterance.markup.size());
        chapter.utterances.push_back({utterance.markup, pauseBeforeMs});
      });
  return plan;
}

std::string ChapterName(std::int32_t number) {
  return number == 0 ? "Preface" : "Chapter " + RomanNumeral(number);
}

std::string RomanNumeral(std::int32_t number) {
  if (number < 1 || number > 3999) return std::to_string(number);
  struct Numeral {
    std::int32_t value;
    const char* letters;
  };
  static constexpr Numeral kNumerals[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string roman;
  for (const Numeral& numeral : kNumerals) {
    for (; number >= numeral.value; number -= numeral.value) roman += numeral.letters;
  }
  return roman;
}

}  // namespace tarnwell
