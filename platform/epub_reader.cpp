#include "platform/epub_reader.h"

#include <optional>
#include <unordered_set>

#include "platform/book_contents.h"
#include "platform/book_loader.h"
#include "platform/epub_contents.h"
#include "platform/epub_encryption.h"
#include "platform/epub_package.h"
#include "platform/html_chapters.h"

namespace tarnwell {
namespace {

constexpr std::string_view kEpubMediaType = "application/epub+zip";
constexpr std::string_view kContainerEntry = "META-INF/container.xml";
constexpr std::string_view kEncryptionEntry = "META-INF/encryption.xml";

// Text from the file, shown in a message: short, and nothing unprintable.
std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text.substr(0, 60)) {
    shown.push_back(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F ? c : '?');
  }
  return shown;
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// An EPUB says so in its first entry; books packed carelessly lack it but
// still hold the container file.
void CheckIsEpub(ZipArchive& zip) {
  if (const auto mimetype = zip.Read("mimetype")) {
    if (Trimmed(*mimetype) != kEpubMediaType) {
      throw BookLoadError("it is a ZIP archive of \"" + Printable(Trimmed(*mimetype)) +
                          "\", not an EPUB book");
    }
  } else if (!zip.Contains(kContainerEntry)) {
    throw BookLoadError("it is a ZIP archive, not an EPUB book");
  }
}

std::string ReadRequired(ZipArchive& zip, std::string_view entry, std::string_view what) {
  auto bytes = zip.Read(entry);
  if (!bytes)
    throw BookLoadError("its " + std::string(what) + " " + std::string(entry) + " is missing");
  return std::move(*bytes);
}

// The book's own table of contents, where its links lead in the document. An
// entry without a link of its own (a heading over nested entries) leads where
// its first nested entry does; entries leading nowhere that was read are left out.
std::vector<TocEntry> PlaceContents(const std::vector<ContentsLink>& links,
                                    const HtmlChapters& chapters) {
  std::vector<std::optional<std::size_t>> positions(links.size());
  for (std::size_t i = links.size(); i-- > 0;) {
    const ContentsLink& link = links[i];
    if (link.hasTarget && link.target.kind == BookLink::Kind::kInside) {
      positions[i] = chapters.PositionOf(link.target.entry, link.target.fragment);
    } else if (!link.hasTarget && i + 1 < links.size() && links[i + 1].level > link.level) {
      positions[i] = positions[i + 1];
    }
  }
  std::vector<TocEntry> contents;
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (positions[i] && !links[i].title.empty()) {
      contents.push_back({links[i].title, links[i].level, *positions[i]});
    }
  }
  return contents;
}

// What a reader of one entry throws, with the entry named.
template <typename Read>
auto ReadingEntry(std::string_view entry, Read read) {
  try {
    return read();
  } catch (const BookLoadError& error) {
    throw BookLoadError("in " + std::string(entry) + ", " + error.what());
  }
}

std::vector<TocEntry> BookContents(ZipArchive& zip, const EpubPackage& package,
                                   const HtmlChapters& chapters) {
  std::vector<TocEntry> contents;
  if (!package.navEntry.empty()) {
    if (const auto nav = zip.Read(package.navEntry)) {
      contents = PlaceContents(
          ReadingEntry(package.navEntry,
                       [&] { return ReadNavigationContents(package.navEntry, *nav); }),
          chapters);
    }
  }
  if (contents.empty() && !package.ncxEntry.empty()) {
    if (const auto ncx = zip.Read(package.ncxEntry)) {
      contents = PlaceContents(ReadNcxContents(package.ncxEntry, *ncx), chapters);
    }
  }
  return contents.empty() ? HeadingContents(chapters.Headings()) : contents;
}

// The lexicons the package declares and those the chapters link to, each
// once; one the book does not hold is passed over.
std::vector<PronunciationLexicon> ReadLexicons(ZipArchive& zip, const EpubPackage& package,
                                               const HtmlChapters& chapters) {
  std::vector<PronunciationLexicon> lexicons;
  std::unordered_set<std::string> seen;
  const auto add = [&](const std::string& entry, const std::string& language) {
    if (!seen.insert(entry).second) return;
    if (auto bytes = zip.Read(entry)) lexicons.push_back({entry, language, std::move(*bytes)});
  };
  for (const LexiconLink& link : chapters.LexiconLinks()) {
    if (link.target.kind == BookLink::Kind::kInside) add(link.target.entry, link.language);
  }
  for (const std::string& entry : package.lexiconEntries) add(entry, "");
  return lexicons;
}

}  // namespace

Book ReadEpub(std::string_view bytes, std::size_t textLimit, const ZipLimits& limits) {
  ZipArchive zip(bytes, limits);
  CheckIsEpub(zip);
  const std::string packageEntry =
      PackageEntryOf(ReadRequired(zip, kContainerEntry, "container file"));
  const EpubPackage package =
      ReadPackage(packageEntry, ReadRequired(zip, packageEntry, "package document"));
  if (const auto encryption = zip.Read(kEncryptionEntry)) CheckNotProtected(*encryption, package);
  for (const EpubSpineItem& item : package.spine) {
    if (!zip.Contains(item.entry)) {
      throw BookLoadError("its spine names " + item.entry + ", which the book does not hold");
    }
  }

  HtmlChapters chapters(textLimit);
  for (const EpubSpineItem& item : package.spine) {
    if (chapters.Full()) break;
    const auto chapter = zip.Read(item.entry);
    ReadingEntry(item.entry, [&] { chapters.AddChapter(item.entry, *chapter); });
  }
  Book book;
  book.format = BookFormat::kEpub;
  book.title = package.title;
  book.author = package.author;
  book.language = package.language;
  book.toc = BookContents(zip, package, chapters);
  book.pronunciations = chapters.Pronunciations();
  book.lexicons = ReadLexicons(zip, package, chapters);
  book.document = chapters.Finish();
  return book;
}

}  // namespace tarnwell
