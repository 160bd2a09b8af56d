#include "reading/chapter_headings.h"

#include <optional>

#include "reading/pronunciation_table.h"
#include "reading/reading_cursor.h"
#include "reading/text_primitives.h"
#include "reading/view_reading.h"

namespace tarnwell {
namespace {

// A paragraph can only be a heading when one of these guards occurs in it;
// the rest of the book is never read, so finding the headings costs a search.
std::vector<std::string_view> HeadingGuards(const PronunciationTable& table) {
  std::vector<std::string_view> guards;
  for (const PronunciationRule& rule : table) {
    if (rule.chapter == 0) continue;
    for (std::size_t i = 0; i < rule.GuardCount(); ++i) guards.push_back(rule.guards[i]);
  }
  return guards;
}

bool MayBeHeading(std::string_view paragraph, const std::vector<std::string_view>& guards) {
  for (std::string_view guard : guards) {
    if (paragraph.find(guard) != std::string_view::npos) return true;
  }
  return false;
}

// The chapter that the first sentence of the paragraph at `start` records, if
// it records one.
std::optional<std::int32_t> ChapterOfFirstSentence(ReadingCursor& cursor, std::size_t start,
                                                   const PronunciationTable& table) {
  cursor.ReadOnFrom(start);
  cursor.NextParagraph();
  if (!cursor.HasMoreSentences()) return std::nullopt;
  const Utterance utterance = cursor.Finish(cursor.TakeSentence());
  std::optional<std::int32_t> chapter;
  for (std::size_t row : utterance.firedRows) {
    if (table[row].chapter != 0) chapter = utterance.chapter;
  }
  return chapter;
}

std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<ChapterHeadingLine> FindChapterHeadings(std::string_view plainText) {
  const PronunciationTable& table = FullPronunciationTable();
  static const std::vector<std::string_view> guards = HeadingGuards(table);
  ReadingCursor cursor(plainText, table);
  std::vector<ChapterHeadingLine> headings;
  for (std::string_view paragraph : ViewParagraphs(plainText)) {
    if (!MayBeHeading(paragraph, guards)) continue;
    const auto start = static_cast<std::size_t>(paragraph.data() - plainText.data());
    const auto chapter = ChapterOfFirstSentence(cursor, start, table);
    if (!chapter) continue;
    headings.push_back({start, TrimmedView(paragraph), *chapter});
  }
  return headings;
}

}  // namespace tarnwell
