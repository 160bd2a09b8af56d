// Any bytes read as content documents, as a navigation document and as an
// NCX must give a bounded book, never a crash, a hang or runaway memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/book_loader.h"
#include "platform/epub_contents.h"
#include "platform/fuzz/book_checks.h"
#include "platform/html_chapters.h"

namespace {

// Small enough that the fuzzer reaches the limit often.
constexpr std::size_t kFuzzTextLimit = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tarnwell::HtmlChapters chapters(kFuzzTextLimit);
  try {
    // Twice, so that the second chapter follows the first as in a book.
    chapters.AddChapter("OEBPS/text/one.xhtml", bytes);
    chapters.AddChapter("OEBPS/text/two.xhtml", bytes);
    tarnwell::Book book;
    book.toc = chapters.Headings();
    book.pronunciations = chapters.Pronunciations();
    for (const auto& link : tarnwell::ReadNavigationContents("OEBPS/nav.xhtml", bytes)) {
      if (link.target.kind == tarnwell::BookLink::Kind::kInside) {
        if (const auto position = chapters.PositionOf(link.target.entry, link.target.fragment)) {
          book.toc.push_back({link.title, link.level, *position});
        }
      }
    }
    tarnwell::ReadNcxContents("OEBPS/toc.ncx", bytes);
    book.document = chapters.Finish();
    tarnwell::fuzz::CheckBook(book, kFuzzTextLimit);
  } catch (const tarnwell::BookLoadError&) {
    // Markup nested beyond any book's is refused.
  }
  return 0;
}
