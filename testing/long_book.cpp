/*
 * Loads a rich-text novel through LoadBook and joins each paragraph's runs into plain text. The
 * non-empty paragraphs go to RepeatedParagraphsBook, and MakeEpub turns the resulting book into
 * EPUB bytes.
 */
#include "testing/long_book.h"

#include <vector>

#include "platform/book_file.h"
#include "testing/epub_builder.h"

namespace tarnwell::test {

std::string LongNovelEpub(const std::filesystem::path& novelFile, std::size_t characters) {
  constexpr std::size_t kChapterCharacters = 12'000;
  const Book novel = LoadBook(novelFile, BookFileKinds::kRegularFile, kBookTextLimit);
  std::vector<std::string> paragraphs;
  for (const RichParagraph& paragraph : novel.document.paragraphs) {
    std::string text;
    for (const TextRun& run : paragraph.runs) text += run.text;
    // Empty paragraphs are dropped. When none remain, the book has no chapters.
    if (!text.empty()) paragraphs.push_back(text);
  }
  return MakeEpub(RepeatedParagraphsBook(paragraphs, characters, kChapterCharacters));
}

}  // namespace tarnwell::test
