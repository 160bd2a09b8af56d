// Which reader a book file needs, told by its content, whatever it is called.
#pragma once

#include <string_view>

#include "platform/book.h"

namespace tarnwell {

// kEpub for a ZIP archive (the EPUB reader checks that it holds a book),
// kRichText when IsRichText, kHtml when the bytes open, after an optional
// byte-order mark, blanks, comments, an XML declaration and a doctype, with an
// <html> element or an HTML doctype (case-insensitive), else kPlainText.
BookFormat DetectBookFormat(std::string_view bytes);

}  // namespace tarnwell
