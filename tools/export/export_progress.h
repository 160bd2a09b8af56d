// The work an export has done, counted as the workers speak, and told to its
// observer as an ExportStatus.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/export/audio_book_export.h"
#include "tools/export/audio_book_plan.h"

namespace tarnwell {

class ExportProgress {
 public:
  // `workers`: how many chapters are spoken at once.
  ExportProgress(const AudioBookPlan& plan, int workers, ExportObserver& observer);

  // A worker has begun the chapter.
  void Started(std::size_t chapter);
  // A worker has spoken the first `utterances` of the chapter.
  void Spoken(std::size_t chapter, std::uint64_t utterances);
  // The chapter's stream is complete; taking it in (joining it and those
  // that waited for it) took `joinSeconds`.
  void Done(std::size_t chapter, double joinSeconds);

 private:
  using Clock = std::chrono::steady_clock;
  // Counts the workers' busy time up to now.
  void Account();
  void Tell();

  const AudioBookPlan& plan_;
  ExportObserver& observer_;
  int workers_;
  std::vector<std::size_t> spoken_;
  std::vector<bool> running_;
  std::vector<bool> done_;
  std::size_t firstOpen_ = 0;
  std::size_t total_ = 0;
  std::size_t doneWeight_ = 0;
  std::size_t joinedWeight_ = 0;
  double joinSeconds_ = 0;
  double busySeconds_ = 0;  // summed over the workers
  int busyWorkers_ = 0;
  Clock::time_point start_;
  Clock::time_point accounted_;
};

}  // namespace tarnwell
