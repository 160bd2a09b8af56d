// Opening a book, in any format the reader knows, told by its content: the one
// way the window and every tool read a book.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "platform/book.h"
#include "platform/book_loader.h"

namespace tarnwell {

// Reads the bytes of a book file as their content says (DetectBookFormat):
// an EPUB, rich text (the title and author from its document info), an HTML
// or XHTML file (as one chapter of an EPUB), or text (TextFileDocument: UTF-8,
// else code page 1252). Rich and plain text take their table of contents from
// the chapter headings the reading recognises. Text past `textLimit` is
// dropped. Throws BookLoadError("<name>: <what is wrong>") for a book that
// cannot be read, and RichTextError for rich text that is not.
Book ReadBook(std::string_view bytes, std::string_view name,
              std::size_t textLimit = kListenerBookTextLimit);

// ReadBook of the file at `path` (ReadBookBytes: `kinds` of file, the size
// bound), named in messages by the path as given. Throws what those throw:
// BookLoadError("Cannot open file <path>: <reason>") first of all for a file
// that cannot be opened.
Book LoadBook(const std::filesystem::path& path, BookFileKinds kinds = BookFileKinds::kRegularFile,
              std::size_t textLimit = kListenerBookTextLimit);

}  // namespace tarnwell
