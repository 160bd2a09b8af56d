// Where the window finds tarnwell-export, the program that writes the audio book.
#pragma once

#include <filesystem>
#include <optional>

namespace tarnwell {

inline constexpr char kExportToolName[] = "tarnwell-export";

// The export program for a reader whose executable lies in `programFolder`:
// beside it (an installation's bin folder), else in ../bin, else in ../tools
// (the build folder, where app/ and tools/ stand side by side). nullopt when
// none of them holds an executable of that name.
std::optional<std::filesystem::path> FindExportTool(const std::filesystem::path& programFolder);

}  // namespace tarnwell
