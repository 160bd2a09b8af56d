// The settings the listener's controls keep, each in a section of its own
// beside the design's [Metrics] and [Bookmarks] and the [Speech] choices:
//   [Reader]  ResumeAtStart: 1 to go to where the last close stopped at start
//   [View]    FontSize: the text's size in points, 0 for the design's own
//   [Export]  Folder: where the last audio book was saved
// and where the last close stopped, which is the bookmark every close saves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ini_file.h"

namespace tarnwell {

// Where a reading stopped: the start of the sentence (or the caret), the
// first visible line, the chapter, as the bookmark keeps them.
struct StoppedPlace {
  std::int32_t cursor = 0;
  std::int32_t line = 0;
  std::int32_t chapter = 0;

  friend bool operator==(const StoppedPlace&, const StoppedPlace&) = default;
};

// The [Bookmarks] place as the file holds it: the last close's, read at
// start before anything can set another. nullopt when there is none (or its
// cursor is not a number).
std::optional<StoppedPlace> ReadStoppedPlace(const IniFile& settings);

// [Reader] ResumeAtStart; off unless the file says 1.
bool ReadResumeAtStart(const IniFile& settings);
void WriteResumeAtStart(IniUpdate& settings, bool resume);

// [View] FontSize: a size of the Font Size + ladder (16, 24, 36, 48), else 0,
// the design's start size.
int ReadFontSize(const IniFile& settings);
void WriteFontSize(IniUpdate& settings, int points);

// [Export] Folder; "" when none was saved.
std::string ReadExportFolder(const IniFile& settings);
void WriteExportFolder(IniUpdate& settings, const std::string& folder);

}  // namespace tarnwell
