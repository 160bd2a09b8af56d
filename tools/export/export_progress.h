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
  ExportProgress(const AudioBookPlan& plan, ExportObserver& observer);

  // A worker has spoken the first `utterances` of the chapter.
  void Spoken(std::size_t chapter, std::uint64_t utterances);
  // The chapter's stream is complete.
  void Done(std::size_t chapter);

 private:
  void Tell();

  const AudioBookPlan& plan_;
  ExportObserver& observer_;
  std::vector<std::size_t> spoken_;
  std::vector<bool> done_;
  std::size_t firstOpen_ = 0;
  std::size_t total_ = 0;
  std::size_t doneWeight_ = 0;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace tarnwell
