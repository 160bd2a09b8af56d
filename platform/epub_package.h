// The parts of an EPUB that say what the book is: the container's pointer to
// the package document, and the package document itself (metadata, manifest,
// spine).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnwell {

struct EpubSpineItem {
  std::string entry;  // the content document's name in the container
  bool linear = true;
};

struct EpubPackage {
  std::string title;
  std::string author;  // the authors (creators without a role, or "aut"), joined by ", "
  std::string language;
  // Reading order: the linear items in spine order, then the non-linear ones
  // (notes, answers, pop-ups), which a listener reaches only by reading on.
  std::vector<EpubSpineItem> spine;
  std::string navEntry;                     // the EPUB 3 navigation document; "" when none
  std::string ncxEntry;                     // the EPUB 2 NCX; "" when none
  std::vector<std::string> lexiconEntries;  // PLS files declared in the manifest
  // Media type of every manifest item inside the book, by entry name.
  std::unordered_map<std::string, std::string> mediaTypes;
};

// The package document's entry name, as META-INF/container.xml gives it.
// Throws BookLoadError when it names none, or one outside the book.
std::string PackageEntryOf(std::string_view containerXml);

// Reads the package document `entry`. A spine item that is not XHTML or HTML
// is replaced by its fallback, or left out when it has none (an image page).
// Throws BookLoadError when the document cannot be read as XML at all, has no
// spine, or its spine names an item the manifest lacks or a file outside the
// book.
EpubPackage ReadPackage(std::string_view entry, std::string_view bytes);

}  // namespace tarnwell
