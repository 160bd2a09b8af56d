// The audio book's names and tags: the one file with its chapter marks, or one
// file per chapter with a playlist, all under the book's own title and author.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/audio_book_names.h"
#include "speech/ogg_opus_sink.h"
#include "tools/export/book_names.h"

namespace tarnwell {

inline constexpr char kAudioBookGenre[] = "Audiobook";

// "<title>.m3u", the title made fit for a file name, beside the chapters'
// files (AudioBookFileName names the one file).
std::string PlaylistFileName(const BookCredits& book);

// "00 Preface.opus", "01 Chapter I.opus", ...: the chapter's place in the book
// (from 0) and its name, made fit for a file name.
std::string ChapterFileName(std::size_t index, const std::string& name);

// A time on the 48 kHz timeline as chapter marks write it: "HH:MM:SS.mmm".
std::string ChapterMarkTime(std::uint64_t samples48k);

// The one file's tags: title, artist (when the author is known), album, genre,
// then CHAPTER000=time and CHAPTER000NAME=name for each chapter, numbered from
// 000.
StreamComments AudioBookComments(const BookCredits& book,
                                 const std::vector<std::string>& chapterNames,
                                 const std::vector<std::uint64_t>& chapterStarts48k);

// A chapter file's tags: the chapter's name as its title, the author as its
// artist (when known), the book as its album, TRACKNUMBER counted from 1 and
// TRACKTOTAL.
StreamComments ChapterFileComments(const BookCredits& book, std::size_t index, std::size_t count,
                                   const std::string& name);

struct PlaylistEntry {
  std::string fileName;
  std::string title;
  double seconds = 0;
};

// An extended M3U playlist (UTF-8) of the chapter files, relative names, each
// titled "<author> - <chapter>" (the chapter alone when the author is not
// known).
std::string PlaylistText(const BookCredits& book, const std::vector<PlaylistEntry>& entries);

}  // namespace tarnwell
