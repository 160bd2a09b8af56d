// The one bookmark: where the view stands and the two reading fields, kept in
// the [Bookmarks] section of the settings file.
#include <stdexcept>

#include "app/tarnwell_main.h"
#include "platform/ini_file.h"

namespace tarnwell {
namespace {

constexpr char kSection[] = "Bookmarks";

}  // namespace

void TfTarnwellMain::btnSetBookmarkClick() {
  WriteSettings([this](IniUpdate& settings) {
    settings.WriteInteger(kSection, "Line", riched->FirstVisibleLine());
    settings.WriteInteger(kSection, "Cursor", riched->SelStart());
    settings.WriteInteger(kSection, "LastVoice", FVoiceIndex);
    settings.WriteInteger(kSection, "LastChapter", FChapter);
  });
}

void TfTarnwellMain::btnGoToBookmarkClick() {
  {
    const IniFile settings(settingsFile_);
    const std::int32_t line = settings.ReadInteger(kSection, "Line", 0);
    riched->SetSelection(settings.ReadInteger(kSection, "Cursor", 0), 0);
    FVoiceIndex = settings.ReadInteger(kSection, "LastVoice", 0);
    FChapter = settings.ReadInteger(kSection, "LastChapter", 1);
    std::int32_t lines = 0;
    if (__builtin_sub_overflow(line, riched->FirstVisibleLine(), &lines)) {
      throw std::overflow_error("Integer overflow");
    }
    riched->ScrollLines(lines);
  }
  riched->ScrollCaret();
}

}  // namespace tarnwell
