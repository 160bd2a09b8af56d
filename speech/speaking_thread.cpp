/*
 * Runs posted jobs one at a time, in the order they were posted, on a single thread. Post appends
 * under the mutex and wakes the loop.
 */
#include "speech/speaking_thread.h"

#include <utility>

namespace tarnwell {

SpeakingThread::SpeakingThread() : thread_([this] { Run(); }) {}

SpeakingThread::~SpeakingThread() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  queued_.notify_one();
  thread_.join();
}

void SpeakingThread::Post(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  queued_.notify_one();
}

void SpeakingThread::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
      // The loop ends only when ending is set and the queue is empty, so jobs posted before
      // destruction still run.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // The job runs without the lock, so it may Post further jobs.
    job();
  }
}

}  // namespace tarnwell
