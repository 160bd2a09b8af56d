// A fresh folder of a test's own: ctest runs tests in parallel processes.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace tarnwell::testing {

// Creates and returns an empty folder named for `purpose`, this process and a
// counter, under the system's temporary folder. The caller removes it.
inline std::filesystem::path UniqueTestFolder(const std::string& purpose) {
  static std::atomic<int> counter{0};
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tarnwell_" + purpose + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace tarnwell::testing
