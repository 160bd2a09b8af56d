// Content documents (XHTML or HTML) read one after another into one rich
// document: the chapters of an EPUB, or a single HTML file.
//
// Headings, paragraphs, italic, bold, block quotes, lists, line breaks and
// preformatted text keep their shape. An image becomes its alt text. Notes
// (an aside, or epub:type footnote, endnote, note and their plurals) move to
// the end of their chapter, so that they never break into a sentence, and the
// note references and page-break markers that would be read in the middle of
// one are left out. Scripts, styles and hidden elements (the hidden attribute,
// or display: none in the style attribute) are never text.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/book.h"
#include "platform/book_links.h"

namespace tarnwell {

// A pronunciation lexicon that a chapter links to (rel="pronunciation").
struct LexiconLink {
  BookLink target;
  std::string language;  // its hreflang; "" when not given
};

class HtmlChapters {
 public:
  // Keeps no more than `textLimit` plain-text characters (see RichDocumentBuilder).
  explicit HtmlChapters(std::size_t textLimit);
  ~HtmlChapters();
  HtmlChapters(const HtmlChapters&) = delete;
  HtmlChapters& operator=(const HtmlChapters&) = delete;

  // Reads one content document; `name` is its name in the book, which links
  // into it use. Markup that is not well-formed is read as libxml2's HTML
  // parser reads it (xml::ParseHtml): elements nested too deep give their text
  // to the deepest element kept, and only nesting beyond any book's throws
  // BookLoadError. Each chapter starts a paragraph.
  void AddChapter(std::string_view name, std::string_view bytes);

  // Nothing more fits: later chapters would add nothing.
  bool Full() const;

  // Where a link into a chapter read leads: the element with the fragment as
  // its id, else the chapter's start; nullopt for a chapter not read, and for
  // an element not found once the text limit has cut the reading short.
  std::optional<std::size_t> PositionOf(std::string_view entry, std::string_view fragment) const;

  // The headings h1 to h6 of every chapter, as levels 1 to 6, in reading order.
  const std::vector<TocEntry>& Headings() const;
  // The text that the chapters give phonemes for (ssml:ph and the
  // ssml:alphabet in force), in reading order.
  const std::vector<PronunciationSpan>& Pronunciations() const;
  const std::vector<LexiconLink>& LexiconLinks() const;
  // The <title> of the first chapter that has one; "" when none has.
  const std::string& Title() const;

  // The document read; the object is used up.
  RichDocument Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tarnwell
