// How long an export still takes. Speaking runs on several workers, but the
// last chapters run on fewer and fewer of them, and the one file is joined
// in reading order by the export itself as chapters end: a share of the
// work done, extrapolated from the time so far, tells far too little near
// the end. Here the rest of the export is played through as it will run.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace tarnwell {

struct ExportWorkLeft {
  enum class State { kWaiting, kRunning, kEnded };
  // Every chapter not yet joined, in reading order: the work (utterance
  // weight) its worker has still to do, and its whole weight, which the join
  // goes through. An ended one waits to be joined after an earlier one.
  struct Chapter {
    State state = State::kWaiting;
    double weightLeft = 0;
    double weight = 0;
  };
  std::vector<Chapter> chapters;
  int workers = 1;
  // One worker's pace so far; none before any work is done.
  std::optional<double> secondsPerWeight;
  // The join's pace so far; 0 before any chapter was joined.
  double joinSecondsPerWeight = 0;
};

// Seconds until the last chapter is joined; nullopt before any pace is known.
// Waiting chapters start in order, each on the first worker free; the join
// of a chapter starts when it has ended and the one before it is joined.
std::optional<double> ExportSecondsLeft(const ExportWorkLeft& work);

}  // namespace tarnwell
