/*
 * Reads and writes the reader's own settings as single keys, through IniFile for reading and
 * IniUpdate for writing. Each reader turns an absent or unusable value into a default, or into
 * nullopt for the stopped place.
 */
#include "app/reader_settings.h"

#include "app/window_layout.h"

namespace tarnwell {
namespace {

constexpr char kReader[] = "Reader";
constexpr char kBookmarks[] = "Bookmarks";
constexpr char kView[] = "View";
constexpr char kExport[] = "Export";
// No settings integer is this: it tells a missing or spoilt key from a value.
constexpr std::int32_t kMissing = INT32_MIN;

}  // namespace

std::optional<StoppedPlace> ReadStoppedPlace(const IniFile& settings) {
  const std::int32_t cursor = settings.ReadInteger(kBookmarks, "Cursor", kMissing);
  // A negative cursor counts as no place, like a missing one; line and chapter are then not read.
  if (cursor == kMissing || cursor < 0) return std::nullopt;
  return StoppedPlace{cursor, settings.ReadInteger(kBookmarks, "Line", 0),
                      settings.ReadInteger(kBookmarks, "LastChapter", 1)};
}

bool ReadResumeAtStart(const IniFile& settings) {
  // Only exactly 1 turns it on: 2, say, reads as off.
  return settings.ReadInteger(kReader, "ResumeAtStart", 0) == 1;
}

void WriteResumeAtStart(IniUpdate& settings, bool resume) {
  settings.WriteInteger(kReader, "ResumeAtStart", resume ? 1 : 0);
}

int ReadFontSize(const IniFile& settings) {
  const std::int32_t points = settings.ReadInteger(kView, "FontSize", 0);
  return IsLadderFontSize(points) ? points : 0;
}

void WriteFontSize(IniUpdate& settings, int points) {
  // A size off the ladder is stored as 0, so ReadFontSize reads back what was written.
  settings.WriteInteger(kView, "FontSize", IsLadderFontSize(points) ? points : 0);
}

std::string ReadExportFolder(const IniFile& settings) {
  return settings.ReadString(kExport, "Folder", "");
}

void WriteExportFolder(IniUpdate& settings, const std::string& folder) {
  settings.WriteString(kExport, "Folder", folder);
}

}  // namespace tarnwell
