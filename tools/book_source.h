// Reads the novel's source folder and builds the book file from it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "book_rtf.h"

namespace tarnwell {

struct BookBuildResult {
  std::optional<std::string> rtf;
  std::string error;  // set when rtf is empty
};

// front.txt, then chapter-01.txt, chapter-02.txt, ... up to the first number
// missing. Fails with a message when a file cannot be read, no chapter exists
// or a file is not valid UTF-8.
BookBuildResult BuildBookRtf(const std::filesystem::path& sourceDir);

}  // namespace tarnwell
