// Reading an EPUB 2 or 3 book held in memory.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/book.h"
#include "platform/zip_archive.h"

namespace tarnwell {

// The book in `bytes`: its spine read in reading order (EpubPackage) into one
// document (HtmlChapters), its title, author and language from the package
// document, its table of contents from the navigation document, else the NCX,
// else its headings, and what it declares for pronunciations. Text past
// `textLimit` is dropped. Throws BookLoadError saying what is wrong, for
// instance "This book is protected and cannot be read".
Book ReadEpub(std::string_view bytes, std::size_t textLimit, const ZipLimits& limits = {});

}  // namespace tarnwell
