/*
 * Plays out the rest of the export. Running chapters end after weightLeft times pace; idle workers
 * are free at 0; waiting chapters take the earliest free worker in order. The join then runs
 * through the chapters in order.
 */
#include "tools/export/export_time_left.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace tarnwell {

std::optional<double> ExportSecondsLeft(const ExportWorkLeft& work) {
  if (!work.secondsPerWeight) return std::nullopt;
  const double pace = *work.secondsPerWeight;
  // When each worker is next free, earliest first.
  std::priority_queue<double, std::vector<double>, std::greater<>> free;
  std::vector<double> ends(work.chapters.size(), 0);
  int busy = 0;
  for (std::size_t i = 0; i < work.chapters.size(); ++i) {
    if (work.chapters[i].state != ExportWorkLeft::State::kRunning) continue;
    ends[i] = work.chapters[i].weightLeft * pace;
    free.push(ends[i]);
    ++busy;
  }
  for (int idle = busy; idle < std::max(work.workers, 1); ++idle) free.push(0);
  for (std::size_t i = 0; i < work.chapters.size(); ++i) {
    if (work.chapters[i].state != ExportWorkLeft::State::kWaiting) continue;
    const double start = free.top();
    free.pop();
    ends[i] = start + work.chapters[i].weightLeft * pace;
    free.push(ends[i]);
  }
  double joined = 0;
  for (std::size_t i = 0; i < work.chapters.size(); ++i) {
    // Each join starts once its chapter has ended and the previous join is done; ended chapters
    // have end 0. For example, ends 5, 3, 5 with join costs 1, 0.3, 0.2 give 6, 6.3, 6.5.
    joined = std::max(joined, ends[i]) + work.chapters[i].weight * work.joinSecondsPerWeight;
  }
  return joined;
}

}  // namespace tarnwell
