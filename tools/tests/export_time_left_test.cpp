// The export's time left, played through: the last chapters on fewer
// workers, and the join in reading order after them.
#include "tools/export/export_time_left.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

using State = ExportWorkLeft::State;

// One case of the estimate: the work still to do, and the seconds it should take, or no value when
// that work gives no estimate. The first case builds the work in aggregate order and leaves the
// pace as {}, and it expects no value.
struct TimeLeftCase {
  const char* name;
  ExportWorkLeft work;
  std::optional<double> seconds;
};

class ExportTimeLeft : public ::testing::TestWithParam<TimeLeftCase> {};

TEST_P(ExportTimeLeft, PlaysTheRestThrough) {
  const auto seconds = ExportSecondsLeft(GetParam().work);
  // Both sides must agree on whether there is an estimate before the value is read.
  // EXPECT_DOUBLE_EQ then allows only rounding-sized differences.
  ASSERT_EQ(seconds.has_value(), GetParam().seconds.has_value());
  if (seconds) {
    EXPECT_DOUBLE_EQ(*seconds, *GetParam().seconds);
  }
}

// Sets every field by name, for the cases that give a pace.
ExportWorkLeft Work(int workers, double pace, double joinPace,
                    std::vector<ExportWorkLeft::Chapter> chapters) {
  ExportWorkLeft work;
  work.workers = workers;
  work.secondsPerWeight = pace;
  work.joinSecondsPerWeight = joinPace;
  work.chapters = std::move(chapters);
  return work;
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportTimeLeft,
    ::testing::Values(
        TimeLeftCase{"NothingDoneYet", ExportWorkLeft{{{State::kWaiting, 10, 10}}, 2, {}, 0},
                     std::nullopt},
        TimeLeftCase{"OneWorkerInTurn",
                     Work(1, 0.5, 0, {{State::kRunning, 10, 30}, {State::kWaiting, 20, 20}}), 15},
        TimeLeftCase{
            "AnIdleWorkerTakesTheNextChapter",
            Work(2, 1, 0,
                 {{State::kRunning, 10, 20}, {State::kWaiting, 10, 10}, {State::kWaiting, 10, 10}}),
            20},
        TimeLeftCase{"LongChapterLeftAloneAtTheEnd",
                     // 95 % of a book of 1200 is spoken, the rest is one
                     // chapter's: four workers' pace does not help it.
                     Work(4, 1, 0, {{State::kRunning, 60, 200}}), 60},
        TimeLeftCase{"TheJoinFollowsTheLastChapter", Work(2, 1, 0.5, {{State::kRunning, 4, 10}}),
                     9},
        TimeLeftCase{"EndedChaptersWaitForTheOneBefore",
                     Work(2, 1, 0.1, {{State::kRunning, 10, 10}, {State::kEnded, 0, 20}}), 13},
        TimeLeftCase{"SpokenChapterStillToJoin",
                     Work(2, 1, 0.25, {{State::kRunning, 0, 40}, {State::kWaiting, 8, 8}}), 12},
        TimeLeftCase{"WaitingChaptersStartInOrder",
                     Work(2, 1, 0,
                          {{State::kWaiting, 30, 30},
                           {State::kWaiting, 5, 5},
                           {State::kWaiting, 5, 5},
                           {State::kWaiting, 5, 5}}),
                     30}),
    [](const ::testing::TestParamInfo<TimeLeftCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tarnwell
