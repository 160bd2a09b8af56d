/*
 * Turns a book's bytes into a Book by the format its content shows. EPUB and HTML go to their own
 * readers and keep the contents those readers give, while rich and plain text get contents from
 * their chapter headings. A read error is thrown again with the book's name in front, and running
 * out of memory becomes a load error too.
 */
#include "platform/book_file.h"

#include <new>

#include "platform/book_contents.h"
#include "platform/book_format.h"
#include "platform/epub_reader.h"
#include "platform/html_chapters.h"
#include "platform/rtf_reader.h"
#include "platform/text_file.h"

namespace tarnwell {
namespace {

Book ReadHtmlFile(std::string_view bytes, std::string_view name, std::size_t textLimit) {
  HtmlChapters chapters(textLimit);
  chapters.AddChapter(name, bytes);
  Book book;
  book.format = BookFormat::kHtml;
  book.title = chapters.Title();
  book.toc = HeadingContents(chapters.Headings());
  book.pronunciations = chapters.Pronunciations();
  book.document = chapters.Finish();
  return book;
}

Book ReadByFormat(std::string_view bytes, std::string_view name, std::size_t textLimit) {
  const BookFormat format = DetectBookFormat(bytes);
  Book book;
  switch (format) {
    case BookFormat::kEpub:
      // EPUB and HTML return here, so the format and chapter-heading contents set below never
      // overwrite what their readers filled in.
      return ReadEpub(bytes, textLimit);
    case BookFormat::kHtml:
      return ReadHtmlFile(bytes, name, textLimit);
    case BookFormat::kRichText:
      book.document = ParseRichText(bytes, textLimit);
      book.title = book.document.info.title;
      book.author = book.document.info.author;
      break;
    case BookFormat::kPlainText:
      book.document = TextFileDocument(bytes, textLimit);
      break;
  }
  book.format = format;
  book.toc = ChapterHeadingContents(book.document);
  return book;
}

}  // namespace

Book ReadBook(std::string_view bytes, std::string_view name, std::size_t textLimit) {
  try {
    return ReadByFormat(bytes, name, textLimit);
  } catch (const BookLoadError& error) {
    // A reader's "bad header" while reading "a.epub" becomes "a.epub: bad header"; any exception
    // other than these two, such as RichTextError, passes through unchanged.
    throw BookLoadError(std::string(name) + ": " + error.what());
  } catch (const std::bad_alloc&) {
    throw BookLoadError(std::string(name) + ": there is not enough memory to read it");
  }
}

Book LoadBook(const std::filesystem::path& path, BookFileKinds kinds, std::size_t textLimit) {
  return ReadBook(ReadBookBytes(path, kinds), path.string(), textLimit);
}

}  // namespace tarnwell
