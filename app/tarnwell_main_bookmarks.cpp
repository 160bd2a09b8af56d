// The one bookmark: where the view stands and the two reading fields, kept in
// the [Bookmarks] section of the settings file.
#include <stdexcept>

#include "app/tarnwell_main.h"
#include "platform/book_shelf.h"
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
    WriteBookmarkedBook(settings, IniFile(settingsFile_),
                        listenersBook_ ? listenersBook_->string() : std::string());
  });
}

void TfTarnwellMain::btnGoToBookmarkClick() {
  // The bookmark was set in another book: that book opens first.
  const std::string bookmarked = ReadBookmarkedBook(IniFile(settingsFile_));
  if (bookmarked != (listenersBook_ ? listenersBook_->string() : std::string())) {
    AfterReading([this, bookmarked] {
      if (bookmarked.empty()) {
        OpenReadersBook();
      } else {
        OpenBook(bookmarked);
      }
      GoToBookmarkHere();
    });
    return;
  }
  GoToBookmarkHere();
}

void TfTarnwellMain::GoToBookmarkHere() {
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
