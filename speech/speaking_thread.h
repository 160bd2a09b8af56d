// The one thread on which the speech engine synthesises and plays, so that the
// thread which asks for speech is free to do other work meanwhile.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tarnwell {

class SpeakingThread {
 public:
  SpeakingThread();
  // Runs the jobs already queued, then ends the thread.
  ~SpeakingThread();

  SpeakingThread(const SpeakingThread&) = delete;
  SpeakingThread& operator=(const SpeakingThread&) = delete;

  // Queues `job` to run on the thread after the jobs before it; returns at
  // once. A job must not throw.
  void Post(std::function<void()> job);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace tarnwell
