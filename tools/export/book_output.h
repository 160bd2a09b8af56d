// Where an export writes: one joined file with chapter marks, or one file per
// chapter and a playlist. Chapters arrive in any order, each in pieces; every
// file stays under a temporary name until Publish.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "tools/export/audio_book_export.h"
#include "tools/export/audio_book_plan.h"

namespace tarnwell {

class BookOutput {
 public:
  virtual ~BookOutput() = default;
  // The next bytes of a chapter's Ogg Opus stream.
  virtual void Bytes(std::size_t chapter, std::string_view bytes) = 0;
  // The chapter's stream is complete; `frames` is its length.
  virtual void ChapterDone(std::size_t chapter, std::uint64_t frames) = 0;
  // After the last chapter: completes every file and renames it to its final
  // name, adding it and its size to the report.
  virtual void Publish(bool replace, ExportReport& report) = 0;
};

// Creates the temporary files at once, so that a folder that takes no file
// fails the export before any work. Throws ExportError.
std::unique_ptr<BookOutput> OpenOneFile(const AudioBookPlan& plan,
                                        const std::filesystem::path& target,
                                        std::uint32_t serialNumber);
// `targets`: a file per chapter, then the playlist (ExportTargets).
std::unique_ptr<BookOutput> OpenFilePerChapter(const AudioBookPlan& plan,
                                               const std::vector<std::filesystem::path>& targets);

}  // namespace tarnwell
