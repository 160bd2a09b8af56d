// The audio book's names and tags: the one file with its chapter marks, or one
// file per chapter with a playlist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ogg_opus_sink.h"

namespace tarnwell {

inline constexpr char kAudioBookTitle[] = "The Voyage of Jasper Tarnwell";
inline constexpr char kAudioBookAuthor[] = "Amos Pellinger";
inline constexpr char kAudioBookGenre[] = "Audiobook";

// "The Voyage of Jasper Tarnwell.opus" and ".m3u".
std::string AudioBookFileName();
std::string PlaylistFileName();

// "00 Preface.opus", "01 Chapter I.opus", ...: the chapter's place in the book
// (from 0) and its name.
std::string ChapterFileName(std::size_t index, const std::string& name);

// A time on the 48 kHz timeline as chapter marks write it: "HH:MM:SS.mmm".
std::string ChapterMarkTime(std::uint64_t samples48k);

// The one file's tags: title, artist, album, genre, then CHAPTER000=time and
// CHAPTER000NAME=name for each chapter, numbered from 000.
StreamComments AudioBookComments(const std::vector<std::string>& chapterNames,
                                 const std::vector<std::uint64_t>& chapterStarts48k);

// A chapter file's tags: the chapter's name as its title, the book as its
// album, TRACKNUMBER counted from 1 and TRACKTOTAL.
StreamComments ChapterFileComments(std::size_t index, std::size_t count, const std::string& name);

struct PlaylistEntry {
  std::string fileName;
  std::string title;
  double seconds = 0;
};

// An extended M3U playlist (UTF-8) of the chapter files, relative names.
std::string PlaylistText(const std::vector<PlaylistEntry>& entries);

}  // namespace tarnwell
