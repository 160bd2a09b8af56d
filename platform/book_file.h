// Opening a book the listener chooses, in any format the reader knows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "platform/book.h"

namespace tarnwell {

// Reads the bytes of a book file as their content says (DetectBookFormat):
// an EPUB, rich text, an HTML or XHTML file (as one chapter of an EPUB), or
// text (TextFileDocument). Rich and plain text take their table of contents
// from the chapter headings the reading recognises. Text past `textLimit` is
// dropped. Throws BookLoadError("<name>: <what is wrong>") for a book that
// cannot be read.
Book ReadBook(std::string_view bytes, std::string_view name,
              std::size_t textLimit = kListenerBookTextLimit);

// ReadBook of the file at `path`, named in messages by the path as given;
// also throws BookLoadError("<path>: <what is wrong>") when it is not a file
// that can be read.
Book LoadBook(const std::filesystem::path& path, std::size_t textLimit = kListenerBookTextLimit);

}  // namespace tarnwell
