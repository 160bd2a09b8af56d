/*
 * Builds the names and tag lists of the exported files and the text of the playlist. Every
 * function here turns strings into strings, with no shared state. The export uses them when it
 * plans its targets and its workers' jobs.
 */
#include "tools/export/audio_book_files.h"

#include <cmath>
#include <cstdio>

namespace tarnwell {
namespace {

// ARTIST is added only when the author is known, so the tag is absent rather than empty.
void AddArtist(StreamComments& comments, const BookCredits& book) {
  if (!book.author.empty()) comments.emplace_back("ARTIST", book.author);
}

}  // namespace

std::string PlaylistFileName(const BookCredits& book) {
  return FileNameStem(book.title) + ".m3u";
}

std::string ChapterFileName(std::size_t index, const std::string& name) {
  char number[24];
  // %02zu pads to two digits: index 3 gives "03 ", and index 100 gives "100 ".
  std::snprintf(number, sizeof number, "%02zu ", index);
  return number + FileNameStem(name) + ".opus";
}

std::string ChapterMarkTime(std::uint64_t samples48k) {
  // Adding 24 (half of 48) rounds to the nearest millisecond. 72024 samples give 72048 / 48 = 1501
  // ms, written "00:00:01.501". Hours are not wrapped.
  const std::uint64_t ms = (samples48k + 24) / 48;
  char text[40];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu.%03llu",
                static_cast<unsigned long long>(ms / 3600000),
                static_cast<unsigned long long>(ms / 60000 % 60),
                static_cast<unsigned long long>(ms / 1000 % 60),
                static_cast<unsigned long long>(ms % 1000));
  return text;
}

StreamComments AudioBookComments(const BookCredits& book,
                                 const std::vector<std::string>& chapterNames,
                                 const std::vector<std::uint64_t>& chapterStarts48k) {
  // The order is fixed: TITLE, ARTIST, ALBUM, GENRE, then a time and a name for each chapter.
  StreamComments comments = {{"TITLE", book.title}};
  AddArtist(comments, book);
  comments.emplace_back("ALBUM", book.title);
  comments.emplace_back("GENRE", kAudioBookGenre);
  for (std::size_t i = 0; i < chapterNames.size(); ++i) {
    char tag[40];
    std::snprintf(tag, sizeof tag, "CHAPTER%03zu", i);
    // A chapter without a start time is marked at 0, "00:00:00.000"; start times beyond the names
    // are ignored.
    const std::uint64_t start = i < chapterStarts48k.size() ? chapterStarts48k[i] : 0;
    comments.emplace_back(tag, ChapterMarkTime(start));
    comments.emplace_back(std::string(tag) + "NAME", chapterNames[i]);
  }
  return comments;
}

StreamComments ChapterFileComments(const BookCredits& book, std::size_t index, std::size_t count,
                                   const std::string& name) {
  StreamComments comments = {{"TITLE", name}};
  AddArtist(comments, book);
  comments.emplace_back("ALBUM", book.title);
  comments.emplace_back("GENRE", kAudioBookGenre);
  // Tracks count from 1 while file names count from 0: index 0 is "00 …opus" with TRACKNUMBER=1.
  comments.emplace_back("TRACKNUMBER", std::to_string(index + 1));
  comments.emplace_back("TRACKTOTAL", std::to_string(count));
  return comments;
}

std::string PlaylistText(const BookCredits& book, const std::vector<PlaylistEntry>& entries) {
  std::string text = "#EXTM3U\n";
  for (const PlaylistEntry& entry : entries) {
    // lround rounds to whole seconds, so 61.5 gives "#EXTINF:62,".
    const std::string title = book.author.empty() ? entry.title : book.author + " - " + entry.title;
    text += "#EXTINF:" + std::to_string(std::lround(entry.seconds)) + "," + title + "\n" +
            entry.fileName + "\n";
  }
  return text;
}

}  // namespace tarnwell
