/*
 * Two ways to write an export's chapters, both through StagedFile. OneFileOutput keeps each
 * chapter's bytes in memory. Once a chapter and every chapter before it are done, it parses them
 * and feeds them in reading order to a JoinedOpusStream, whose pages go straight into one staged
 * file. At Publish it rewrites the comment page in place with the chapter start times.
 * FilePerChapterOutput appends bytes directly to each chapter's staged file, then at Publish
 * writes a playlist and publishes every file. A chapter's Bytes calls come before its ChapterDone,
 * and Publish comes after the last ChapterDone.
 */
#include "tools/export/book_output.h"

#include <string>

#include "tools/export/audio_book_files.h"
#include "tools/export/opus_chapter_join.h"
#include "tools/export/opus_headers.h"
#include "tools/export/staged_file.h"

namespace tarnwell {
namespace {

// The chapters joined in reading order: each waits in memory until those
// before it have been added.
class OneFileOutput final : public BookOutput {
 public:
  // file_ is declared before joined_, so it is already constructed by the time joined_'s sink
  // lambda can append to it; reordering these members would break that.
  OneFileOutput(const AudioBookPlan& plan, const std::filesystem::path& target,
                std::uint32_t serialNumber)
      : file_(target),
        book_(plan.book),
        joined_(serialNumber, [this](std::string_view bytes) { file_.Append(bytes); }),
        pending_(plan.chapters.size()),
        done_(plan.chapters.size(), false) {
    for (const PlannedChapter& chapter : plan.chapters) names_.push_back(chapter.name);
  }

  void Bytes(std::size_t chapter, std::string_view bytes) override {
    // Buffered rather than written, because the joined stream can take a chapter only after all
    // earlier ones.
    pending_[chapter].append(bytes);
  }

  void ChapterDone(std::size_t chapter, std::uint64_t /*frames*/) override {
    done_[chapter] = true;
    // Drains every chapter that is done in an unbroken run from next_. For example, with nothing
    // joined, finishing chapter 2 and then 1 moves nothing; finishing 0 then joins 0, 1 and 2 at
    // once.
    for (; next_ < done_.size() && done_[next_]; ++next_) {
      const ChapterStream stream = ReadChapterStream(pending_[next_]);
      // Swapping with an empty string releases the buffer's memory, not just its contents.
      std::string().swap(pending_[next_]);
      // The first chapter opens the stream with its head and vendor; Append then requires every
      // later chapter to carry the same head.
      if (next_ == 0) {
        vendor_ = stream.vendor;
        // As long as the final one: the times are written again at the end.
        joined_.Begin(stream.head, WriteOpusTags(vendor_, AudioBookComments(book_, names_, {})));
      }
      joined_.Append(stream, next_ + 1 == done_.size());
    }
  }

  void Publish(bool replace, ExportReport& report) override {
    const auto patch = joined_.Finish(
        WriteOpusTags(vendor_, AudioBookComments(book_, names_, joined_.ChapterStarts())));
    // Overwrites the comment page that Begin wrote, at its recorded offset, now with the chapter
    // start times filled in; the page keeps its length.
    file_.WriteAt(patch.offset, patch.page);
    file_.Complete();
    // The size is read after Complete and before the rename.
    report.bytes = file_.size();
    file_.Publish(replace);
    report.files.push_back(file_.target());
  }

 private:
  StagedFile file_;
  BookCredits book_;
  JoinedOpusStream joined_;
  std::vector<std::string> names_;
  std::vector<std::string> pending_;
  std::vector<bool> done_;
  std::size_t next_ = 0;
  std::string vendor_;
};

// Each chapter's stream written to its own file as it comes.
class FilePerChapterOutput final : public BookOutput {
 public:
  FilePerChapterOutput(const AudioBookPlan& plan, const std::vector<std::filesystem::path>& targets)
      : plan_(plan), frames_(plan.chapters.size(), 0) {
    for (std::size_t i = 0; i < plan.chapters.size(); ++i) {
      files_.push_back(std::make_unique<StagedFile>(targets[i]));
    }
    // The playlist's path is the entry after the last chapter's.
    playlist_ = std::make_unique<StagedFile>(targets.back());
  }

  void Bytes(std::size_t chapter, std::string_view bytes) override {
    files_[chapter]->Append(bytes);
  }

  void ChapterDone(std::size_t chapter, std::uint64_t frames) override {
    files_[chapter]->Complete();
    frames_[chapter] = frames;
  }

  void Publish(bool replace, ExportReport& report) override {
    std::vector<PlaylistEntry> entries;
    for (std::size_t i = 0; i < files_.size(); ++i) {
      // Each frame counts as 0.02 seconds, so 1500 frames give 30 s; the entry names only the
      // file, without its folder.
      entries.push_back({files_[i]->target().filename().string(), plan_.chapters[i].name,
                         static_cast<double>(frames_[i]) * 0.02});
    }
    playlist_->Append(PlaylistText(plan_.book, entries));
    playlist_->Complete();
    // Chapter files are published before the playlist, and report.bytes sums only the chapter
    // files.
    for (auto& file : files_) {
      report.bytes += file->size();
      file->Publish(replace);
      report.files.push_back(file->target());
    }
    playlist_->Publish(replace);
    report.files.push_back(playlist_->target());
  }

 private:
  const AudioBookPlan& plan_;
  std::vector<std::unique_ptr<StagedFile>> files_;
  std::unique_ptr<StagedFile> playlist_;
  std::vector<std::uint64_t> frames_;
};

}  // namespace

std::unique_ptr<BookOutput> OpenOneFile(const AudioBookPlan& plan,
                                        const std::filesystem::path& target,
                                        std::uint32_t serialNumber) {
  return std::make_unique<OneFileOutput>(plan, target, serialNumber);
}

std::unique_ptr<BookOutput> OpenFilePerChapter(const AudioBookPlan& plan,
                                               const std::vector<std::filesystem::path>& targets) {
  return std::make_unique<FilePerChapterOutput>(plan, targets);
}

}  // namespace tarnwell
