/*
 * Builds the bytes of a small EPUB book. EpubEntries turns an EpubBook into ZIP entries in a fixed
 * order: mimetype, container, package document, then an EPUB 3 navigation document or an EPUB 2
 * NCX, the chapters, and any extra entries. MakeEpub hands those entries to MakeZip. Text taken
 * from the book's fields goes through Escaped, while chapter XHTML, extraManifest and extra
 * entries go in exactly as written. NestedContents turns the flat, levelled contents list into
 * nested markup for both kinds of table of contents.
 */
#include "testing/epub_builder.h"

namespace tarnwell::test {
namespace {

constexpr std::string_view kPackageFolder = "OEBPS/";

// Turns the four characters that would break XML text or a double-quoted attribute into entities.
// Every other byte, including UTF-8 sequences, passes through unchanged, so the result is meant
// only for element text and double-quoted attributes.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

// The rootfile path must match kPackageFolder plus "content.opf", the name EpubEntries gives the
// package document.
std::string ContainerXml() {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">
  <rootfiles>
    <rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>
  </rootfiles>
</container>
)";
}

std::string PackageDocument(const EpubBook& book) {
  // The version decides five things: the package's version attribute, the creator's form, the
  // modified meta, the navigation item (nav.xhtml or toc.ncx) and the spine's toc attribute.
  const bool three = book.version == EpubVersion::k3;
  std::string opf = R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" xmlns:opf="http://www.idpf.org/2007/opf" )";
  opf += three ? R"(version="3.0")" : R"(version="2.0")";
  opf += R"( unique-identifier="book-id">
  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
    <dc:identifier id="book-id">urn:uuid:5b1c7c52-1111-4c6e-9a55-0d9a1e6f0a01</dc:identifier>
    <dc:title>)" +
         Escaped(book.title) + "</dc:title>\n";
  opf += three ? "    <dc:creator>" : R"(    <dc:creator opf:role="aut">)";
  opf += Escaped(book.author) + "</dc:creator>\n";
  opf += "    <dc:language>" + Escaped(book.language) + "</dc:language>\n";
  if (three) opf += "    <meta property=\"dcterms:modified\">2024-05-01T12:00:00Z</meta>\n";
  opf += "  </metadata>\n  <manifest>\n";
  opf +=
      three
          ? R"(    <item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>)"
          : R"(    <item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>)";
  opf += "\n";
  // Chapter i gets the manifest id "chapter<i>", and the spine below refers to the same ids, so
  // three chapters become chapter0 to chapter2 in spine order.
  for (std::size_t i = 0; i < book.chapters.size(); ++i) {
    opf += "    <item id=\"chapter" + std::to_string(i) + "\" href=\"" +
           Escaped(book.chapters[i].name) + "\" media-type=\"application/xhtml+xml\"/>\n";
  }
  // Extra items follow the chapters' items before the manifest closes.
  opf += book.extraManifest;
  opf += three ? "  </manifest>\n  <spine>\n" : "  </manifest>\n  <spine toc=\"ncx\">\n";
  for (std::size_t i = 0; i < book.chapters.size(); ++i) {
    opf += "    <itemref idref=\"chapter" + std::to_string(i) + "\"";
    opf += book.chapters[i].linear ? "/>\n" : " linear=\"no\"/>\n";
  }
  opf += "  </spine>\n</package>\n";
  return opf;
}

// Nested lists from the entries' levels: `open` and `close` wrap each level,
// `item` makes an entry's own markup (left open for its nested entries), and
// `end` closes an entry.
template <typename Item>
std::string NestedContents(const std::vector<EpubContentsItem>& contents, std::string_view open,
                           std::string_view close, Item item, std::string_view end) {
  std::string markup;
  int depth = 0;
  // With levels 1, 2, 1 for A, B, C, the loop gives <ol><li>A<ol><li>B</li></ol></li><li>C, and
  // the ending below adds </li></ol>. An empty list gives "".
  for (const EpubContentsItem& entry : contents) {
    if (entry.level > depth) {
      for (; depth < entry.level; ++depth) markup += open;
    } else {
      // At the same or a shallower level, the previous entry is closed first. Then each deeper
      // list is closed together with the entry that held it.
      markup += end;
      for (; depth > entry.level; --depth) markup += std::string(close) + std::string(end);
    }
    markup += item(entry);
  }
  // After the last entry, the entry itself is closed, then each enclosing list with its parent
  // entry, and finally the outermost list, which no entry holds.
  if (depth > 0) markup += end;
  for (; depth > 1; --depth) markup += std::string(close) + std::string(end);
  if (depth == 1) markup += close;
  return markup;
}

std::string NavigationDocument(const EpubBook& book) {
  const std::string list = NestedContents(
      book.contents, "<ol>", "</ol>",
      [](const EpubContentsItem& entry) {
        // An entry without an href becomes an unlinked heading instead of a link.
        if (entry.href.empty()) return "<li><span>" + Escaped(entry.title) + "</span>";
        return "<li><a href=\"" + Escaped(entry.href) + "\">" + Escaped(entry.title) + "</a>";
      },
      "</li>");
  // The hidden landmarks list has a single bodymatter landmark that points at the contents list's
  // own id.
  return XhtmlDocument("Contents", "<nav epub:type=\"toc\" id=\"toc\"><h1>Contents</h1>" + list +
                                       "</nav>\n<nav epub:type=\"landmarks\" hidden=\"\"><ol><li>"
                                       "<a epub:type=\"bodymatter\" href=\"#toc\">Start</a></li>"
                                       "</ol></nav>");
}

std::string Ncx(const EpubBook& book) {
  // The lambda captures the counter by reference, so it keeps counting across entries. Each
  // navPoint gets ids p1, p2, … in document order, with a matching playOrder. Open and close are
  // empty because navPoints nest directly inside one another.
  int order = 0;
  const std::string points = NestedContents(
      book.contents, "", "",
      [&](const EpubContentsItem& entry) {
        ++order;
        return "<navPoint id=\"p" + std::to_string(order) + "\" playOrder=\"" +
               std::to_string(order) + "\"><navLabel><text>" + Escaped(entry.title) +
               "</text></navLabel><content src=\"" + Escaped(entry.href) + "\"/>";
      },
      "</navPoint>");
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">
  <head><meta name="dtb:uid" content="urn:uuid:5b1c7c52-1111-4c6e-9a55-0d9a1e6f0a01"/></head>
  <docTitle><text>)" +
         Escaped(book.title) + "</text></docTitle>\n  <navMap>" + points + "</navMap>\n</ncx>\n";
}

}  // namespace

// Only the title is escaped. The body is inserted as given, so callers pass finished markup.
std::string XhtmlDocument(std::string_view title, std::string_view body) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE html>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops" )"
         R"(xmlns:ssml="http://www.w3.org/2001/10/synthesis" xml:lang="en">
<head><title>)" +
         Escaped(title) + "</title></head>\n<body>\n" + std::string(body) + "\n</body>\n</html>\n";
}

std::vector<ZipEntry> EpubEntries(const EpubBook& book) {
  // The mimetype entry comes first and is the only one with false in the third field.
  std::vector<ZipEntry> entries = {
      {"mimetype", "application/epub+zip", false},
      {"META-INF/container.xml", ContainerXml()},
      {std::string(kPackageFolder) + "content.opf", PackageDocument(book)},
  };
  if (book.version == EpubVersion::k3) {
    entries.push_back({std::string(kPackageFolder) + "nav.xhtml", NavigationDocument(book)});
  } else {
    entries.push_back({std::string(kPackageFolder) + "toc.ncx", Ncx(book)});
  }
  for (const EpubChapter& chapter : book.chapters) {
    entries.push_back({std::string(kPackageFolder) + chapter.name, chapter.xhtml});
  }
  // Extra entries are appended after the generated ones. A name equal to a generated entry's is
  // added a second time, not replaced.
  entries.insert(entries.end(), book.extraEntries.begin(), book.extraEntries.end());
  return entries;
}

std::string MakeEpub(const EpubBook& book) {
  return MakeZip(EpubEntries(book));
}

// An empty paragraph list gives a book with no chapters.
EpubBook RepeatedParagraphsBook(const std::vector<std::string>& paragraphs, std::size_t characters,
                                std::size_t chapterCharacters) {
  EpubBook book;
  book.title = "The Long Voyage";
  std::size_t total = 0;
  std::size_t next = 0;
  // Whole chapters are added until the counted text reaches `characters`, so the book can
  // overshoot by up to one chapter.
  while (!paragraphs.empty() && total < characters) {
    const std::string number = std::to_string(book.chapters.size() + 1);
    std::string body = "<h1>Chapter " + number + "</h1>\n";
    std::size_t length = 0;
    // Each paragraph counts as its unescaped byte size plus 2. With 998-byte paragraphs and
    // chapterCharacters 3000, each chapter holds 3 paragraphs. With characters 5000, the book gets
    // 2 chapters.
    while (length < chapterCharacters) {
      // `next` carries over between chapters, so the paragraphs keep cycling in order instead of
      // restarting in each chapter.
      const std::string& text = paragraphs[next++ % paragraphs.size()];
      body += "<p>" + Escaped(text) + "</p>\n";
      length += text.size() + 2;
    }
    total += length;
    const std::string name = "text/c" + number + ".xhtml";
    book.chapters.push_back({name, XhtmlDocument("Chapter " + number, body)});
    book.contents.push_back({"Chapter " + number, name, 1});
  }
  return book;
}

}  // namespace tarnwell::test
