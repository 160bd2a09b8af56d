// The desktop's voices, listed once and kept: a listing makes each module
// read every voice it has, seconds each time.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "speech/system_voices.h"

namespace tarnwell {

class KeptSystemVoices {
 public:
  // Keeps the voices that speak `language` (see ListSystemVoices).
  explicit KeptSystemVoices(std::string language = "en") : language_(std::move(language)) {}

  // The kept list while the server run that gave it goes on; else lists
  // them (which may take seconds, or start the server) and keeps the list
  // when a server answered. Safe from any thread: one lists at a time, and
  // the others wait for its list.
  SystemVoiceList Voices();
  // The kept list while the server run that gave it goes on, at once;
  // nullopt otherwise, and while a listing is under way.
  std::optional<SystemVoiceList> KeptIfCurrent();
  // Drops the list: the next Voices() asks the server again.
  void Forget();

 private:
  std::optional<SystemVoiceList> CurrentLocked() const;

  const std::string language_;
  std::mutex listing_;  // held through a listing
  mutable std::mutex mutex_;
  std::optional<SystemVoiceList> list_;
  std::string instance_;  // of the server that gave the list
};

// The program's one keeper of the voices.
KeptSystemVoices& SharedSystemVoices();

}  // namespace tarnwell
