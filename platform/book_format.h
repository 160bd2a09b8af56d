// Which reader a book file needs, told by its content, whatever it is called.
#pragma once

#include <string_view>

#include "platform/book.h"

namespace tarnwell {

// kEpub for a ZIP archive (the EPUB reader checks that it holds a book),
// kRichText when IsRichText, kHtml when the text opens, after an optional
// byte-order mark, blanks, comments, an XML declaration and a doctype, with an
// <html> element or an HTML doctype (case-insensitive), else kPlainText. Text
// with a UTF-16 byte-order mark is looked at as its characters, never as rich
// text.
BookFormat DetectBookFormat(std::string_view bytes);

}  // namespace tarnwell
