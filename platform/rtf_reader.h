// Reading RTF bytes into a RichDocument.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "platform/rich_document.h"

namespace tarnwell {

class RichTextError : public std::runtime_error {
  using runtime_error::runtime_error;
};

// True when the bytes are rich text: "{\rtf" (not followed by a letter)
// after an optional UTF-8 byte-order mark and blanks.
bool IsRichText(std::string_view fileBytes);

// Reads RTF bytes as leniently as word processors do: text after the group
// that closes the document is ignored, a file that ends inside open groups is
// read to its end, and a "\'" without two hex digits is kept as text. 8-bit
// characters are decoded in the code page of the current font, else of the
// document (1252 when it declares none). Text past `textLimit` is dropped.
// Throws RichTextError("Not valid rich text") only when the bytes are not
// rich text (IsRichText).
RichDocument ParseRichText(std::string_view fileBytes);
RichDocument ParseRichText(std::string_view fileBytes, std::size_t textLimit);

}  // namespace tarnwell
