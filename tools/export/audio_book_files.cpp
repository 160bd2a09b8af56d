#include "audio_book_files.h"

#include <cmath>
#include <cstdio>

namespace tarnwell {

std::string AudioBookFileName() {
  return std::string(kAudioBookTitle) + ".opus";
}

std::string PlaylistFileName() {
  return std::string(kAudioBookTitle) + ".m3u";
}

std::string ChapterFileName(std::size_t index, const std::string& name) {
  char number[24];
  std::snprintf(number, sizeof number, "%02zu ", index);
  return number + name + ".opus";
}

std::string ChapterMarkTime(std::uint64_t samples48k) {
  const std::uint64_t ms = (samples48k + 24) / 48;
  char text[40];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu.%03llu",
                static_cast<unsigned long long>(ms / 3600000),
                static_cast<unsigned long long>(ms / 60000 % 60),
                static_cast<unsigned long long>(ms / 1000 % 60),
                static_cast<unsigned long long>(ms % 1000));
  return text;
}

StreamComments AudioBookComments(const std::vector<std::string>& chapterNames,
                                 const std::vector<std::uint64_t>& chapterStarts48k) {
  StreamComments comments = {{"TITLE", kAudioBookTitle},
                             {"ARTIST", kAudioBookAuthor},
                             {"ALBUM", kAudioBookTitle},
                             {"GENRE", kAudioBookGenre}};
  for (std::size_t i = 0; i < chapterNames.size(); ++i) {
    char tag[40];
    std::snprintf(tag, sizeof tag, "CHAPTER%03zu", i);
    const std::uint64_t start = i < chapterStarts48k.size() ? chapterStarts48k[i] : 0;
    comments.emplace_back(tag, ChapterMarkTime(start));
    comments.emplace_back(std::string(tag) + "NAME", chapterNames[i]);
  }
  return comments;
}

StreamComments ChapterFileComments(std::size_t index, std::size_t count, const std::string& name) {
  return {{"TITLE", name},
          {"ARTIST", kAudioBookAuthor},
          {"ALBUM", kAudioBookTitle},
          {"GENRE", kAudioBookGenre},
          {"TRACKNUMBER", std::to_string(index + 1)},
          {"TRACKTOTAL", std::to_string(count)}};
}

std::string PlaylistText(const std::vector<PlaylistEntry>& entries) {
  std::string text = "#EXTM3U\n";
  for (const PlaylistEntry& entry : entries) {
    text += "#EXTINF:" + std::to_string(std::lround(entry.seconds)) + "," + kAudioBookAuthor +
            " - " + entry.title + "\n" + entry.fileName + "\n";
  }
  return text;
}

}  // namespace tarnwell
