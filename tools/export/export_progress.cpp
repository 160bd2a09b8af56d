#include "tools/export/export_progress.h"

#include <algorithm>

namespace tarnwell {

ExportProgress::ExportProgress(const AudioBookPlan& plan, ExportObserver& observer)
    : plan_(plan),
      observer_(observer),
      spoken_(plan.chapters.size(), 0),
      done_(plan.chapters.size(), false),
      start_(std::chrono::steady_clock::now()) {
  for (const PlannedChapter& chapter : plan.chapters) total_ += chapter.Weight();
}

void ExportProgress::Spoken(std::size_t chapter, std::uint64_t utterances) {
  const auto& weights = plan_.chapters[chapter].doneWeight;
  if (utterances == 0 || utterances > weights.size()) return;
  const std::size_t before = spoken_[chapter] ? weights[spoken_[chapter] - 1] : 0;
  doneWeight_ += weights[utterances - 1] - before;
  spoken_[chapter] = static_cast<std::size_t>(utterances);
  Tell();
}

void ExportProgress::Done(std::size_t chapter) {
  done_[chapter] = true;
  while (firstOpen_ < done_.size() && done_[firstOpen_]) ++firstOpen_;
  Tell();
}

void ExportProgress::Tell() {
  ExportStatus status;
  status.fraction = total_ ? static_cast<double>(doneWeight_) / static_cast<double>(total_) : 1;
  status.elapsedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  if (status.fraction > 0) {
    status.leftSeconds = status.elapsedSeconds * (1 - status.fraction) / status.fraction;
  }
  status.chapterCount = plan_.chapters.size();
  status.chapter = std::min(firstOpen_ + 1, status.chapterCount);
  status.chapterName = plan_.chapters[status.chapter - 1].name;
  observer_.Progress(status);
}

}  // namespace tarnwell
