// The two places that close_writer closes the window at, in turn, and what
// the settings file holds after a close at each.
#pragma once

#include <array>
#include <cstdint>

namespace tarnwell::test {

struct ClosePlace {
  std::int32_t left;
  std::int32_t top;
  std::int32_t cursor;
  std::int32_t voiceIndex;
  std::int32_t chapter;
};

inline constexpr std::array<ClosePlace, 2> kClosePlaces = {{
    {101, 102, 104, 105, 106},
    {-201, -202, 210, 205, 206},
}};

}  // namespace tarnwell::test
