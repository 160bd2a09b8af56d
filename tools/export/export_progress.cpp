/*
 * Turns worker events into ExportStatus reports. Started, Spoken and Done update per-chapter
 * counters. Account charges elapsed time multiplied by the number of busy workers, and every event
 * calls it before busyWorkers_ changes, so time is charged at the count that held. Tell builds an
 * ExportWorkLeft from the chapters not yet joined and passes its estimate to the observer.
 */
#include "tools/export/export_progress.h"

#include <algorithm>

#include "tools/export/export_time_left.h"

namespace tarnwell {

// Workers are clamped to at least 1, and total_ is the weight of all chapters, the denominator of
// the fraction.
ExportProgress::ExportProgress(const AudioBookPlan& plan, int workers, ExportObserver& observer)
    : plan_(plan),
      observer_(observer),
      workers_(std::max(workers, 1)),
      spoken_(plan.chapters.size(), 0),
      running_(plan.chapters.size(), false),
      done_(plan.chapters.size(), false),
      start_(Clock::now()),
      accounted_(start_) {
  for (const PlannedChapter& chapter : plan.chapters) total_ += chapter.Weight();
}

void ExportProgress::Account() {
  const auto now = Clock::now();
  // Busy time is in worker-seconds: two workers busy for 3 s add 6.
  busySeconds_ += busyWorkers_ * std::chrono::duration<double>(now - accounted_).count();
  accounted_ = now;
}

void ExportProgress::Started(std::size_t chapter) {
  Account();
  running_[chapter] = true;
  ++busyWorkers_;
}

void ExportProgress::Spoken(std::size_t chapter, std::uint64_t utterances) {
  const auto& weights = plan_.chapters[chapter].doneWeight;
  // A count of 0, or one beyond the chapter's table, is ignored.
  if (utterances == 0 || utterances > weights.size()) return;
  const std::size_t before = spoken_[chapter] ? weights[spoken_[chapter] - 1] : 0;
  // doneWeight holds running sums. With {3, 7, 12}, going from 1 spoken utterance to 3 adds 12 - 3
  // = 9.
  doneWeight_ += weights[utterances - 1] - before;
  spoken_[chapter] = static_cast<std::size_t>(utterances);
  Account();
  Tell();
}

void ExportProgress::Done(std::size_t chapter, double joinSeconds) {
  Account();
  // Guards against a chapter reported Done without Started, so busyWorkers_ cannot drop below the
  // running count.
  if (running_[chapter]) --busyWorkers_;
  running_[chapter] = false;
  done_[chapter] = true;
  joinSeconds_ += joinSeconds;
  // The one file takes chapters in reading order: those up to the first
  // still open are joined now.
  for (; firstOpen_ < done_.size() && done_[firstOpen_]; ++firstOpen_) {
    joinedWeight_ += plan_.chapters[firstOpen_].Weight();
  }
  Tell();
}

void ExportProgress::Tell() {
  ExportStatus status;
  // With no weight at all, the export counts as finished.
  status.fraction = total_ ? static_cast<double>(doneWeight_) / static_cast<double>(total_) : 1;
  status.elapsedSeconds = std::chrono::duration<double>(Clock::now() - start_).count();
  ExportWorkLeft work;
  work.workers = workers_;
  // busySeconds_ is summed over workers, so this division gives one worker's seconds per unit of
  // weight.
  if (doneWeight_ > 0) work.secondsPerWeight = busySeconds_ / static_cast<double>(doneWeight_);
  if (joinedWeight_ > 0)
    work.joinSecondsPerWeight = joinSeconds_ / static_cast<double>(joinedWeight_);
  // Only chapters from the first one not yet joined are passed, in reading order, as
  // ExportWorkLeft expects.
  for (std::size_t i = firstOpen_; i < plan_.chapters.size(); ++i) {
    const PlannedChapter& chapter = plan_.chapters[i];
    const std::size_t spoken = spoken_[i] ? chapter.doneWeight[spoken_[i] - 1] : 0;
    using State = ExportWorkLeft::State;
    const State state = done_[i] ? State::kEnded : running_[i] ? State::kRunning : State::kWaiting;
    work.chapters.push_back({state, static_cast<double>(chapter.Weight() - spoken),
                             static_cast<double>(chapter.Weight())});
  }
  status.leftSeconds = ExportSecondsLeft(work);
  status.chapterCount = plan_.chapters.size();
  // The 1-based index of the first open chapter, held at the last chapter once all are joined.
  status.chapter = std::min(firstOpen_ + 1, status.chapterCount);
  status.chapterName = plan_.chapters[status.chapter - 1].name;
  observer_.Progress(status);
}

}  // namespace tarnwell
