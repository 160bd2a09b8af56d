/*
 * Scans /proc/self/status word by word for "field:" and returns the number after it, skipping
 * every other line; -1 otherwise.
 */
#include "testing/process_status.h"

#include <fstream>
#include <string>

namespace tarnwell::test {

long OwnStatusKb(std::string_view field) {
  std::ifstream status("/proc/self/status");
  const std::string wanted = std::string(field) + ":";
  for (std::string name; status >> name;) {
    long value = 0;
    if (name == wanted && status >> value) return value;
    status.ignore(1 << 10, '\n');
  }
  return -1;
}

}  // namespace tarnwell::test
