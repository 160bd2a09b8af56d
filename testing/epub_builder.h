// Small EPUB books made by the tests: the package document, the EPUB 3
// navigation document or the EPUB 2 NCX, and the chapters given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "testing/zip_builder.h"

namespace tarnwell::test {

enum class EpubVersion { k2, k3 };

struct EpubChapter {
  std::string name;   // below OEBPS/, where the package document lies: "text/one.xhtml"
  std::string xhtml;  // the whole content document
  bool linear = true;
};

// A table of contents entry; `href` is relative to OEBPS/, as the chapters' names.
struct EpubContentsItem {
  std::string title;
  std::string href;
  int level = 1;
};

struct EpubBook {
  EpubVersion version = EpubVersion::k3;
  std::string title = "The Lantern Keeper";
  std::string author = "Ada Quill";
  std::string language = "en";
  std::vector<EpubChapter> chapters;  // in spine order
  std::vector<EpubContentsItem> contents;
  std::string extraManifest;  // more <item> elements, as written
  std::vector<ZipEntry> extraEntries;
};

// A long book of `paragraphs` (UTF-8 text, each escaped here) repeated in
// order until the book holds `characters` of text: chapters of some
// `chapterCharacters` each, headed "Chapter N" and listed in its contents.
// For the benchmarks that need a listener's book the length of a long novel.
EpubBook RepeatedParagraphsBook(const std::vector<std::string>& paragraphs, std::size_t characters,
                                std::size_t chapterCharacters);

// An XHTML content document with the EPUB and SSML namespaces declared.
std::string XhtmlDocument(std::string_view title, std::string_view body);

// The book's entries in their order (mimetype first, stored), for tests that
// change one before MakeZip.
std::vector<ZipEntry> EpubEntries(const EpubBook& book);

// MakeZip(EpubEntries(book)).
std::string MakeEpub(const EpubBook& book);

}  // namespace tarnwell::test
