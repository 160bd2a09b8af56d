// Links between the files of a book (EPUB hrefs), resolved to entry names of
// its container by text alone: nothing is ever looked up on disk.
#pragma once

#include <string>
#include <string_view>

namespace tarnwell {

struct BookLink {
  enum class Kind {
    kInside,    // a file of the book: `entry`, and `fragment` when given
    kOutside,   // an absolute path, or one that climbs out of the book
    kExternal,  // an address with a scheme (https:, mailto:, data: ...)
  };
  Kind kind = Kind::kOutside;
  std::string entry;     // the container's name for it: "OEBPS/text/ch1.xhtml"
  std::string fragment;  // after "#", percent-decoded; "" when none
};

// Resolves `href` as written in the entry `base` (a container name such as
// "OEBPS/content.opf"; "" for a name at the top, such as container.xml's). A
// link of only "#id" leads into `base` itself. Percent escapes are decoded,
// "." and ".." segments resolved and a query dropped.
BookLink ResolveBookLink(std::string_view base, std::string_view href);

}  // namespace tarnwell
