// What stands before the root element of an HTML or XML file: comments,
// processing instructions (the XML declaration among them) and the document
// type declaration, told apart without parsing the markup.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tarnwell {

// A blank between markup's tokens: space, tab, CR, LF or form feed.
bool IsMarkupBlank(char c);

// True when `text` starts with `prefix`, ASCII letters in any case, as markup
// names are matched.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Where the prolog's first declaration or element starts: past an optional
// UTF-8 byte-order mark and any blanks, comments and processing instructions;
// nullopt when one of those never ends.
std::optional<std::size_t> PrologEnd(std::string_view markup);

struct MarkupSpan {
  std::size_t begin = 0;
  std::size_t end = 0;  // just past it
};

// The document type declaration at PrologEnd: from its "<!DOCTYPE" (any case)
// to its closing ">", with its internal subset, whose quoted values and
// comments may hold "]" and ">". nullopt when there is none, or when it never
// ends.
std::optional<MarkupSpan> FindDoctype(std::string_view markup);

}  // namespace tarnwell
