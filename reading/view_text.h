// Text given one paragraph per line, made into the plain text of the reader's view.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {

// UTF-8 lines become paragraphs of the view in code page 1252, each ending in
// CR LF (a final line without a line feed gets one too). Returns nullopt when
// the input is not valid UTF-8.
std::optional<std::string> ViewTextFromUtf8Lines(std::string_view utf8);

}  // namespace tarnwell
