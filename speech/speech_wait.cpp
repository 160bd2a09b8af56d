#include "speech/speech_wait.h"

#include <condition_variable>
#include <mutex>

namespace tarnwell {
namespace {

class BlockingSpeechWait final : public SpeechWait {
 public:
  void WaitUntil(const std::function<bool()>& finished) override {
    std::unique_lock lock(mutex_);
    woken_.wait(lock, finished);
  }
  void Wake() override {
    // Taking the lock orders the wake after the waiter's last look.
    { const std::lock_guard lock(mutex_); }
    woken_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
};

}  // namespace

std::unique_ptr<SpeechWait> MakeBlockingSpeechWait() {
  return std::make_unique<BlockingSpeechWait>();
}

}  // namespace tarnwell
