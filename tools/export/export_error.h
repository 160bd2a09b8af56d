// The one error type of the audio-book export: its message is what the user
// reads after "tarnwell-export: ".
#pragma once

#include <stdexcept>

namespace tarnwell {

class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarnwell
