/*
 * Returns the first of three folders near the reader's executable that holds a regular file of the
 * export program's name that this process may execute.
 */
#include "app/export_tool_location.h"

#include <unistd.h>

namespace tarnwell {

std::optional<std::filesystem::path> FindExportTool(const std::filesystem::path& programFolder) {
  for (const char* folder : {".", "../bin", "../tools"}) {
    const std::filesystem::path candidate =
        (programFolder / folder / kExportToolName).lexically_normal();
    std::error_code error;
    // The error_code overload makes an unreadable folder count as not found instead of throwing.
    if (std::filesystem::is_regular_file(candidate, error) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace tarnwell
