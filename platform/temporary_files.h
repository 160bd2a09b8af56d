// Hidden temporary files beside the file they will replace, named
// ".<name>.<pid>.<n><suffix>": the process id lets a later writer of the same
// file remove what a killed writer left behind (POSIX).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwell {

// Creates a fresh temporary file for `name` in `folder` and sets `temporary`
// to its path. Returns its descriptor, or -1 with errno set.
int CreateTemporaryFile(const std::filesystem::path& folder, const std::string& name,
                        std::string_view suffix, std::filesystem::path& temporary);

// Removes the temporary files for `name` in `folder` whose writer is gone.
// Never fails: what cannot be removed stays.
void RemoveAbandonedTemporaryFiles(const std::filesystem::path& folder, const std::string& name,
                                   std::string_view suffix);

// Flushes the folder, so that a rename in it survives a power cut. Never fails.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace tarnwell
