/*
 * Keeps one voice listing per server run behind two locks: listing_ lets one thread list at a time
 * and is held across the slow call, while mutex_ guards list_ and instance_ only briefly; where
 * both are taken, listing_ comes first.
 */
#include "speech/kept_system_voices.h"

#include "speech/speech_dispatcher_connection.h"

namespace tarnwell {

// Needs mutex_ held; the list counts as current only while the server reports the instance that
// was kept with it.
std::optional<SystemVoiceList> KeptSystemVoices::CurrentLocked() const {
  if (!list_) return std::nullopt;
  // A restarted server may have other modules or voices.
  const std::optional<std::string> instance = SpeechServerInstance();
  if (!instance || *instance != instance_) return std::nullopt;
  return list_;
}

SystemVoiceList KeptSystemVoices::Voices() {
  const std::lock_guard listing(listing_);
  {
    const std::lock_guard lock(mutex_);
    if (auto kept = CurrentLocked()) return *kept;
  }
  SystemVoiceList list = ListSystemVoices(language_);
  // Read after the listing: the listing may have started the server.
  const std::optional<std::string> instance = SpeechServerInstance();
  const std::lock_guard lock(mutex_);
  // A failed listing or an unknown instance drops any kept list instead of keeping this one.
  if (list.unavailableReason.empty() && instance) {
    list_ = list;
    instance_ = *instance;
  } else {
    list_.reset();
  }
  return list;
}

std::optional<SystemVoiceList> KeptSystemVoices::KeptIfCurrent() {
  const std::unique_lock listing(listing_, std::try_to_lock);
  if (!listing.owns_lock()) return std::nullopt;
  const std::lock_guard lock(mutex_);
  return CurrentLocked();
}

void KeptSystemVoices::Forget() {
  const std::lock_guard lock(mutex_);
  list_.reset();
}

KeptSystemVoices& SharedSystemVoices() {
  static KeptSystemVoices voices;
  return voices;
}

}  // namespace tarnwell
