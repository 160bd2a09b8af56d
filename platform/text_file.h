// Text files: the one rule for decoding their bytes, used by every reader of
// text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rich_document.h"

namespace tarnwell {

// True when the bytes are valid UTF-8 (a byte-order mark included or not).
bool IsValidUtf8(std::string_view bytes);

// UTF-16 text that opens with its byte-order mark (FF FE little-endian, FE FF
// big-endian) in UTF-8, without the mark; nullopt for bytes without one. An
// unpaired surrogate, or an odd byte at the end, becomes U+FFFD.
std::optional<std::string> Utf16ToUtf8(std::string_view bytes);

// A text file's characters in UTF-8: UTF-16 when a UTF-16 byte-order mark
// opens it; else the bytes themselves, without a leading byte-order mark, when
// they are valid UTF-8; else the bytes read as code page 1252. Never fails.
std::string TextFileToUtf8(std::string_view bytes);

// A text file as a document, decoded as TextFileToUtf8 decodes it: one
// paragraph per line, lines ending at CR LF, LF, CR or a Unicode line or
// paragraph separator. Text past `textLimit` is dropped. Never fails.
RichDocument TextFileDocument(std::string_view bytes, std::size_t textLimit);

}  // namespace tarnwell
